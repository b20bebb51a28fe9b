/*
 * Reads a text script of touches into a list of events and replays it into the input queue frame
 * by frame. parse() takes the text line by line, checks each field and stops at the first bad one
 * with an error naming the line. loadFile() puts file reading in front of that and adds the path
 * to the message. Because parse() refuses frames that go backwards, feed() needs only the cursor
 * next_, which moves forward and queues each event once.
 */
#include "engine/core/touch_script.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/file_io.hpp"

namespace nv {

namespace {

// A carriage return counts as a blank, so lines saved with CR LF or stray CRs read like any other.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The views point into the line, so they are valid only as long as the script text. Runs of blanks
// count as one separator, and no field is ever empty, which is why callers may use front()
// unchecked.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Touches far off any screen (16384 pixels at most) are mistakes; the bound keeps squares of
// distances well inside float range.
constexpr double kMaxCoordinate = 1e6;

// Out of range is kept apart from malformed so that the error can state the limit.
enum class Read { Ok, NotANumber, OutOfRange };

// Accepts the text only if the number uses all of it: "12abc" is NotANumber.
template <class T>
Read parseNumber(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Tested before the range: from_chars also moves past the digits of a number that is too
    // large, so an overlong number with trailing letters counts as malformed.
    if (end != text.data() + text.size()) return Read::NotANumber;
    if (ec == std::errc::result_out_of_range) return Read::OutOfRange;
    return ec == std::errc() ? Read::Ok : Read::NotANumber;
}

std::optional<TouchPhase> parsePhase(std::string_view text) {
    if (text == "began") return TouchPhase::Began;
    if (text == "moved") return TouchPhase::Moved;
    if (text == "stationary") return TouchPhase::Stationary;
    if (text == "ended") return TouchPhase::Ended;
    return std::nullopt;
}

// Shows a field as it was typed, but short and without control bytes that a terminal would act on.
std::string quoted(std::string_view text) {
    // Counts bytes, not characters; longer text is cut here and marked with dots.
    constexpr size_t kShown = 40;
    std::string out = "'";
    for (const char c : text.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > kShown) out += "...";
    return out + "'";
}

}  // namespace

TouchScript::Result TouchScript::parse(std::string_view text, int screenHeight) {
    Result result;
    size_t lineNumber = 0;
    uint64_t lastFrame = 0;
    size_t lastFrameLine = 0;
    const auto fail = [&](const std::string& why) {
        // Drops the events read so far, so a failed parse never hands back half a script.
        result.script = {};
        result.error = "touch script line " + std::to_string(lineNumber) + ": " + why;
        return result;
    };

    while (!text.empty()) {
        ++lineNumber;
        const size_t cut = text.find('\n');
        // Without a final newline cut is npos, and substr then takes the rest of the text as the
        // last line.
        std::string_view line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);

        const auto fields = splitFields(line);
        // Skipped lines have already been counted, so error messages match the line numbers an
        // editor shows. A '#' further along an event line is not a comment but an ordinary field.
        if (fields.empty() || fields[0].front() == '#') continue;
        if (fields.size() < 4 || fields.size() > 5)
            return fail("expected 'frame x y phase [finger]' but found " + std::to_string(fields.size()) + " field" +
                        (fields.size() == 1 ? "" : "s"));

        // An unsigned parse would reject the minus sign as malformed; testing it first gives the
        // clearer message.
        if (fields[0].front() == '-') return fail("frame " + quoted(fields[0]) + " is negative");
        uint64_t frame = 0;
        if (const Read r = parseNumber(fields[0], frame); r != Read::Ok)
            return fail("frame " + quoted(fields[0]) +
                        (r == Read::OutOfRange ? " is too large (at most " + std::to_string(UINT64_MAX) + ")"
                                               : " is not a whole number"));
        // Equal frames are allowed: several touches in one frame keep their order in the file.
        if (frame < lastFrame)
            return fail("frame " + std::to_string(frame) + " comes before frame " + std::to_string(lastFrame) +
                        " of line " + std::to_string(lastFrameLine) + " (frames must not go backwards)");

        double xy[2] = {};
        for (int axis = 0; axis < 2; ++axis) {
            const std::string name = axis == 0 ? "x " : "y ";
            const std::string_view text = fields[1 + axis];
            const Read r = parseNumber(text, xy[axis]);
            // from_chars also reads "inf" and "nan" as doubles, hence the isfinite test; a NaN
            // would slip through the bound comparison below.
            if (r == Read::NotANumber || (r == Read::Ok && !std::isfinite(xy[axis])))
                return fail(name + quoted(text) + " is not a number");
            if (r == Read::OutOfRange || std::abs(xy[axis]) > kMaxCoordinate)
                return fail(name + quoted(text) + " is out of range (-1000000 to 1000000 pixels)");
        }

        const auto phase = parsePhase(fields[3]);
        if (!phase) return fail("unknown phase " + quoted(fields[3]) + " (expected began, moved, stationary or ended)");

        int finger = 0;
        if (fields.size() == 5) {
            // The minus sign is caught here because finger is a signed int and "-1" would parse.
            const Read r = fields[4].front() == '-' ? Read::NotANumber : parseNumber(fields[4], finger);
            if (r == Read::OutOfRange)
                return fail("finger " + quoted(fields[4]) + " is too large (at most " + std::to_string(INT_MAX) + ")");
            if (r != Read::Ok) return fail("finger " + quoted(fields[4]) + " is not a whole number from 0 up");
        }

        lastFrame = frame;
        lastFrameLine = lineNumber;
        // Flips y to the engine's bottom-left origin: on a screen 720 pixels tall, y 100 becomes
        // 620. The subtraction is done in double and narrowed afterwards.
        const Vec2 position{static_cast<float>(xy[0]), static_cast<float>(screenHeight - xy[1])};
        result.script.events_.push_back({frame, finger, position, *phase});
    }
    return result;
}

TouchScript::Result TouchScript::loadFile(const std::string& path, int screenHeight) {
    const FileText file = readRegularFile(path, kMaxFileBytes);
    if (!file.ok()) return Result{{}, "touch script " + path + ": " + file.error};
    Result result = parse(file.text, screenHeight);
    // The parse error already names the line, so only the path goes in front.
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

void TouchScript::feed(uint64_t frame, Input& input) {
    // Compares with <= so that events of frames skipped between calls are still queued, late but
    // in order.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const Event& e = events_[next_];
        input.pushTouch(e.finger, e.position, e.phase);
    }
}

}  // namespace nv
