#pragma once
// How the game controller hears the field: connects the launcher's, the brick
// field's and the power-up buttons' signals to the controller's entry points
// and answers their questions with the level's status. The connections belong to the controller
// and end with it (or with the field, which each level replaces).
namespace nv {

class GameController;
class ShootSc;
class boxesScript;
class powerUpScript;
class PowerUpButton;

class FieldLink {
public:
    explicit FieldLink(GameController& game) : game_(game) {}

    /// Listens to the scene's launcher.
    void listenTo(ShootSc& launcher) const;
    /// Listens to a level's brick field and its bricks.
    void listenTo(boxesScript& field) const;
    /// Listens to the power-up bar and its buttons.
    void listenTo(powerUpScript& bar) const;
    /// Answers one power-up button's questions and presses.
    void listenTo(PowerUpButton& button) const;

private:
    GameController& game_;
};

}  // namespace nv
