#pragma once
// How the game controller hears the field: connects the launcher's and the
// brick field's signals to the controller's entry points and answers their
// questions with the level's status. The connections belong to the controller
// and end with it (or with the field, which each level replaces).
namespace nv {

class GameController;
class ShootSc;
class boxesScript;

class FieldLink {
public:
    explicit FieldLink(GameController& game) : game_(game) {}

    /// Listens to the scene's launcher.
    void listenTo(ShootSc& launcher) const;
    /// Listens to a level's brick field and its bricks.
    void listenTo(boxesScript& field) const;

private:
    GameController& game_;
};

}  // namespace nv
