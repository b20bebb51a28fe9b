#pragma once
// The paged help guide: one page shown at a time, a dot per page, next and previous buttons.
#include <array>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Image;

class GuideScript : public BehaviourOf<GuideScript> {
public:
    int currentPage = 0;
    std::vector<Image*> dots;
    std::vector<NodeRef> pages;
    /// Entry 0 the next button, entry 1 the previous button.
    std::array<NodeRef, 2> buttons;

    void start() override;

    void nextPage();
    void prevPage();
    /// Hides the previous button on the first page and the next button on the last.
    void controlButtons();

private:
    void showPage(int page, bool shown);
};

}  // namespace nv
