#pragma once
// The message a level that could not be loaded leaves on screen over the empty
// field, with the ways on that its scene binds: try again, the next level.
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class LevelUnavailablePanel : public SceneInstance<LevelUnavailablePanel> {
public:
    static constexpr const char* kMessage = "This level could not be loaded";

    NodeRef panel;  ///< the dimmed overlay with the message and its buttons

    /// Shows the message; the log holds the file, the level and the reason.
    void show();
    /// Hides it, as every level start does.
    void hide();
    bool shown() const;
};

}  // namespace nv
