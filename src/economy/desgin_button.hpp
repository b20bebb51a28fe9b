#pragma once
// A cell of the level designer's grid: the primary button steps its palette
// index up, the secondary button steps it back (from 0 to the last entry);
// its field holds the health.
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/gfx/selectable.hpp"

namespace nv {

class Image;
class Text;
struct Sprite;

class desginButton : public BehaviourOf<desginButton, Selectable> {
public:
    /// Empty, five bricks, +1, three lightnings, launcher, three exploding bricks, +2.
    static constexpr int kPaletteSize = 15;

    Image* thissprite = nullptr;
    Text* healthText = nullptr;  ///< the label of the health field
    int health = 0;
    std::vector<const Sprite*> sprites;  ///< one picture per palette index
    std::vector<Color> colors;           ///< the picture's colour per palette index (same length as sprites)
    int realindex = 0;
    int currentIndex = 0;  ///< 0 to kPaletteSize - 1
    NodeRef inputfield;

    desginButton() = default;
    desginButton(const desginButton& o);

    void awake() override;
    void update() override;

    void increaseIndex();
    void decreaseIndex();
    /// Sets the palette index and health at once (loading a seed into the grid).
    void setCell(int paletteIndex, int cellHealth);

protected:
    void pointerUp(const Touch& t, bool over) override;

private:
    void step(int delta);
    void showPicture();
};

}  // namespace nv
