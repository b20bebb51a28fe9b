#pragma once
// Dims the buttons that offer a reward for a video while no video is
// available: alpha 0.3 and not pressable, back to their own colours when one is.
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Image;
class Text;
class Button;

class AdButtonController : public BehaviourOf<AdButtonController> {
public:
    static constexpr float kDimmedAlpha = 0.3f;

    std::vector<NodeRef> adButtons;  ///< scene data
    std::vector<Handle<Image>> imageList;
    std::vector<Color> imageColors;
    std::vector<Handle<Text>> textList;
    std::vector<Color> textColors;
    std::vector<Handle<Button>> buttonList;

    AdButtonController() = default;
    AdButtonController(const AdButtonController& o) : BehaviourOf(o), adButtons(o.adButtons) {}

    void start() override;
    /// A manager that came after this controller's first frame takes it on.
    void update() override;
    void onDestroy() override;
    void setInteractable(bool on);

private:
    void joinManager();
    bool joined_ = false;
};

}  // namespace nv
