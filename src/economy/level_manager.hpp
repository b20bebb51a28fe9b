#pragma once
// The menu's paged map of levels. A level button has the children: 0 its
// background, 1 its number, 2 the lock, 3 the unlocked marker, 4 the star
// group (slots 0-2, earned stars 3-5) and optionally 5 a gift mark. A row holds
// a glow behind each of its places as children 0-4 and its five buttons as 5-9.
#include <array>
#include <functional>
#include <vector>

#include "economy/level_paging.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Button;
class ScrollView;
class Text;

class LevelManager : public SceneInstance<LevelManager> {
public:
    int levelPosition = 0;
    ScrollView* scroll = nullptr;
    Button* startUnlimitedModeButton = nullptr;
    std::vector<Button*> levels;
    std::array<NodeRef, LevelPaging::kRows> satirlar;
    Text* maxLineText = nullptr;
    int donguSayisi = 0;
    int activePage = 1;
    int currentLevelsPage = 1;
    float up = 0;    ///< the scroll position after a move to the previous page
    float down = 1;  ///< the scroll position after a move to the next page
    /// A row's height in the map. When set, the content is made as tall as the view plus one row per kRowStep of
    /// scrolling on the first frame, so the row positions, `up` and `down` hold on screens of any height.
    float rowHeight = 0;
    /// Starts the game scene on "activeLevel"; bound by the menu scene to its scene loader.
    std::function<void()> openInGame;
    /// Every page drawn marks its locked tenth levels with the gift their first win brings.
    bool marksGiftLevels = false;
    /// Outline colours, one per row of five levels in turn.
    std::vector<Color> bandColors;
    /// The background's colour on a locked button.
    Color lockedColor{0.45f, 0.5f, 0.75f, 1};

    LevelManager() = default;
    LevelManager(const LevelManager&) = default;

    void awake() override;
    void onEnable() override;
    void start() override;

    /// Opens the page of the highest unlocked level at its row.
    void setLevelScene();
    /// Scrolls to the row of the highest unlocked level.
    void setNormalizedPosition();
    /// Draws the page `activePage`.
    void setLevelButtons();
    /// Moves to the next or previous page when the map is scrolled to its bottom or top.
    void controllLevelList();
    /// Shows the gift mark on the locked tenth buttons.
    void set10thLockAsGift();
    void setActiveLevel(int index);

private:
    void moveToPage(int step, float position);
    void fitScrollRange();
    void drawStars(Node* group, int index);
    Node* glowOf(int button) const;
    Color bandOf(int index, Color fallback) const;
};

}  // namespace nv
