#pragma once
// The outcome of reading a level: a value, or the reason the level cannot start.
#include <string>
#include <utility>
#include <variant>

namespace nv {

enum class LevelProblem {
    MissingFile,      // the level data resource could not be read
    NotAFile,         // the resource is a folder, a device or anything but a regular file
    TooLarge,         // the resource is far larger than any level data
    BadJson,          // the resource is not valid JSON
    NotLevelData,     // valid JSON, but not a list of level seeds
    IndexOutOfRange,  // no seed for that level index
    NotAnInteger,     // a seed element is not a decimal integer
    TooManyPairs,     // a seed holds more cells than the field
    BadBallCount,     // the ball count is not one the level can be played with
    BadHealth,        // a brick's health is larger than the game can play
    NoBricks,         // a seed with nothing to break can be neither won nor lost
};

struct LevelError {
    LevelProblem problem;
    std::string message;
};

template <class T>
class LevelResult {
public:
    LevelResult(T value) : v_(std::move(value)) {}
    LevelResult(LevelError error) : v_(std::move(error)) {}

    /// True when the result holds a value.
    bool ok() const { return std::holds_alternative<T>(v_); }
    explicit operator bool() const { return ok(); }
    /// The value; only valid when ok().
    const T& value() const { return std::get<T>(v_); }
    T& value() { return std::get<T>(v_); }
    /// The error; only valid when !ok().
    const LevelError& error() const { return std::get<LevelError>(v_); }

private:
    std::variant<T, LevelError> v_;
};

}  // namespace nv
