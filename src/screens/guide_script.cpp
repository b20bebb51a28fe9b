/*
 * Steps through the help pages by moving currentPage one at a time, switching the old page and dot
 * off and the new ones on. The number of dots, not of pages, sets the last page, and
 * controlButtons then settles the two arrows.
 */
#include "screens/guide_script.hpp"

#include "engine/gfx/image.hpp"

namespace nv {

namespace {
const Color kCurrentDot = Color::grey();
const Color kOtherDot = Color::white();
}  // namespace

void GuideScript::start() { controlButtons(); }

void GuideScript::showPage(int page, bool shown) {
    // A negative page becomes a huge index here, so the bounds checks below reject it too.
    const auto i = static_cast<size_t>(page);
    if (i < pages.size())
        if (Node* p = pages[i].get()) p->setActive(shown);
    if (i < dots.size() && dots[i]) dots[i]->color = shown ? kCurrentDot : kOtherDot;
}

void GuideScript::nextPage() {
    if (currentPage < static_cast<int>(dots.size()) - 1) {
        // On the last page controlButtons only hides next, so with two dots the step from 0 to 1
        // would otherwise leave previous hidden.
        if (Node* prev = buttons[1].get()) prev->setActive(true);
        showPage(currentPage, false);
        ++currentPage;
        showPage(currentPage, true);
    }
    controlButtons();
}

void GuideScript::prevPage() {
    if (currentPage > 0) {
        if (Node* next = buttons[0].get()) next->setActive(true);
        showPage(currentPage, false);
        --currentPage;
        showPage(currentPage, true);
    }
    controlButtons();
}

void GuideScript::controlButtons() {
    const int last = static_cast<int>(dots.size()) - 1;
    Node* next = buttons[0].get();
    Node* prev = buttons[1].get();
    if (currentPage == 0) {
        if (prev) prev->setActive(false);
    } else if (currentPage == last) {
        if (next) next->setActive(false);
    } else {
        if (next) next->setActive(true);
        if (prev) prev->setActive(true);
    }
}

}  // namespace nv
