#pragma once
// The arithmetic of the paged level map: 100 buttons a page in 20 rows of 5,
// pages 70 levels apart (so neighbours share 30), and the scroll position
// that brings a row into view.

namespace nv {

struct LevelPaging {
    static constexpr int kRows = 20;
    static constexpr int kColumns = 5;
    static constexpr int kButtons = kRows * kColumns;
    static constexpr int kPageStep = 70;
    static constexpr int kLastPage = 5000;
    /// Share of the scroll range one row takes.
    static constexpr float kRowStep = 0.068f;

    /// The page that holds the highest unlocked level for `level` unlocked levels.
    static int pageOf(int level);
    /// The row of the highest unlocked level on that page.
    static int rowOf(int level);
    /// The normalised scroll position that shows `row` (may lie beyond 0..1: the view clamps it).
    static float positionOfRow(int row);
    /// The level index of a page's first button.
    static int firstIndexOf(int page) { return kPageStep * (page - 1); }
    /// How many buttons of `page` are unlocked, 0 to 100.
    static int unlockedOn(int page, int level);
};

}  // namespace nv
