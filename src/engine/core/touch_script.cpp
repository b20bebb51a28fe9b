#include "engine/core/touch_script.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace nv {

namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<TouchPhase> parsePhase(std::string_view text) {
    if (text == "began") return TouchPhase::Began;
    if (text == "moved") return TouchPhase::Moved;
    if (text == "stationary") return TouchPhase::Stationary;
    if (text == "ended") return TouchPhase::Ended;
    return std::nullopt;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

TouchScript::Result TouchScript::parse(std::string_view text, int screenHeight) {
    Result result;
    size_t lineNumber = 0;
    uint64_t lastFrame = 0;
    size_t lastFrameLine = 0;
    const auto fail = [&](const std::string& why) {
        result.script = {};
        result.error = "touch script line " + std::to_string(lineNumber) + ": " + why;
        return result;
    };

    while (!text.empty()) {
        ++lineNumber;
        const size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const auto fields = splitFields(line);
        if (fields.empty() || fields[0].front() == '#') continue;
        if (fields.size() < 4 || fields.size() > 5)
            return fail("expected 'frame x y phase [finger]' but found " + std::to_string(fields.size()) + " field" +
                        (fields.size() == 1 ? "" : "s"));

        if (fields[0].front() == '-') return fail("frame " + quoted(fields[0]) + " is negative");
        const auto frame = parseNumber<uint64_t>(fields[0]);
        if (!frame) return fail("frame " + quoted(fields[0]) + " is not a whole number");
        if (*frame < lastFrame)
            return fail("frame " + std::to_string(*frame) + " comes before frame " + std::to_string(lastFrame) +
                        " of line " + std::to_string(lastFrameLine) + " (frames must not go backwards)");

        const auto x = parseNumber<double>(fields[1]);
        if (!x || !std::isfinite(*x)) return fail("x " + quoted(fields[1]) + " is not a number");
        const auto y = parseNumber<double>(fields[2]);
        if (!y || !std::isfinite(*y)) return fail("y " + quoted(fields[2]) + " is not a number");

        const auto phase = parsePhase(fields[3]);
        if (!phase) return fail("unknown phase " + quoted(fields[3]) + " (expected began, moved, stationary or ended)");

        int finger = 0;
        if (fields.size() == 5) {
            const auto f = parseNumber<int>(fields[4]);
            if (!f || *f < 0) return fail("finger " + quoted(fields[4]) + " is not a whole number from 0 up");
            finger = *f;
        }

        lastFrame = *frame;
        lastFrameLine = lineNumber;
        const Vec2 position{static_cast<float>(*x), static_cast<float>(screenHeight - *y)};
        result.script.events_.push_back({*frame, finger, position, *phase});
    }
    return result;
}

TouchScript::Result TouchScript::loadFile(const std::string& path, int screenHeight) {
    const auto fail = [&](const std::string& why) { return Result{{}, "touch script " + path + ": " + why}; };
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return fail("no such file");
    if (std::filesystem::is_directory(path, ec)) return fail("is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot be read");
    Result result = parse(text, screenHeight);
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

void TouchScript::feed(uint64_t frame, Input& input) {
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const Event& e = events_[next_];
        input.pushTouch(e.finger, e.position, e.phase);
    }
}

}  // namespace nv
