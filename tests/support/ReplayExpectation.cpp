/*
 * Writes and reads the text form of a replay's expected results, and explains how two such results
 * differ. expectationText and parseExpectation are a pair: the order and the digit counts one
 * writes are those the other insists on, so a change to either needs the same change in both.
 * replayDifferences compares two parsed or freshly made expectations in memory and builds its
 * report from the state fields, the picture hashes and the sound hash, ending each picture or
 * sound complaint with a command from ReplayCommands.
 */
#include "support/ReplayExpectation.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "support/StateFields.h"

namespace rymd::test {
namespace {

// Pads with zeros to 16 digits, so 7 becomes 0000000000000007, because parseExpectation refuses a
// shorter hash. The buffer holds those 16 and the terminator.
std::string hex(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The whole text must be the number: empty text, a leading blank, a tail as in "12x" or a value
// too large for Number all give nothing.
template <typename Number>
std::optional<Number> numberIn(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Compares the fields by position, not by path, so one inserted field shifts all that follow it.
// With a, b, c expected and a, x, b, c found, the first line says x stands where b should, and
// three fields count as differing.
std::string firstStateDifference(const std::string& expected, const std::string& actual,
                                 const std::string& expectedWord) {
    const auto want = stateFields(expected);
    const auto got = stateFields(actual);
    if (!want || !got) return "the state text is not JSON";
    std::size_t differing = 0;
    std::string first;
    for (std::size_t i = 0; i < std::max(want->size(), got->size()); ++i) {
        std::string line;
        if (i >= got->size()) {
            line = "field " + (*want)[i].path + " is missing";
        } else if (i >= want->size()) {
            line = "field " + (*got)[i].path + " is new";
        } else if ((*want)[i].path != (*got)[i].path) {
            line = "field " + (*got)[i].path + " stands where " + (*want)[i].path + " should";
        } else if ((*want)[i].value != (*got)[i].value) {
            line = (*got)[i].path + " is " + (*got)[i].value + ", " + expectedWord + " " +
                   (*want)[i].value;
        } else {
            continue;
        }
        if (differing++ == 0) first = line;
    }
    // Reached because the caller compares the raw texts: they can be unequal in spacing alone
    // while each path and value matches.
    if (differing == 0) return "every field agrees, but the text is laid out differently";
    if (differing == 1) return first;
    return first + " (the first of " + std::to_string(differing) + " fields that differ)";
}

}  // namespace

bool isCheckedTick(std::int64_t tick) {
    // 100 still falls under the step of 10, so 90, 100 and 200 are checked but 110 is not. Tick 0
    // is excluded, though it divides evenly.
    return tick > 0 && tick % (tick <= 100 ? 10 : 100) == 0;
}

std::string expectationText(const ReplayExpectation& expectation, std::string_view recordingName) {
    std::string text = "# What " + std::string(recordingName) +
                       ".rec gives when it is played: the picture as each tick below begins\n"
                       "# (FNV-1a 64 of its 307,200 palette indices), the picture it ends on, "
                       "and its end state.\n"
                       "# Written by scripts/update-replays.sh: look at what changed before "
                       "committing it.\n";
    for (const CheckedPicture& picture : expectation.pictures) {
        text += "picture " + std::to_string(picture.tick) + " " + hex(picture.hash) + "\n";
    }
    text += "picture end " + hex(expectation.endPicture) + "\n";
    if (expectation.sound) {
        text += "# The sound: FNV-1a 64 of the bytes of the WAV file --wav writes.\nsound " +
                hex(*expectation.sound) + "\n";
    }
    // The state goes last and unaltered, since the parser takes everything after the "state" line
    // as it stands. Anything added behind it would become part of the state.
    text += "state\n" + expectation.state;
    return text;
}

std::variant<ReplayExpectation, std::string> parseExpectation(std::string_view text) {
    ReplayExpectation expectation;
    bool ended = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // The text moves past the line before the line is looked at. A last line without a newline
        // leaves it empty, which ends the loop.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.empty() || line.front() == '#') continue;
        if (line == "state") {
            if (!ended) return where + "the state comes before the picture the run ends on";
            // Only the remainder is left in the text here, so blank lines and lines starting with
            // '#' inside the state are kept, not skipped as they are above it.
            expectation.state = std::string(text);
            return expectation;
        }
        if (line.substr(0, 6) == "sound ") {
            const auto hash = numberIn<std::uint64_t>(line.substr(6), 16);
            // numberIn accepts fewer digits, so the length is checked as well: 6 characters of
            // "sound " and 16 of hash.
            if (!hash || line.size() != 6 + 16) return where + "the sound needs a 16-digit hash";
            if (!ended) return where + "the sound comes after the picture the run ends on";
            if (expectation.sound) return where + "a second sound";
            expectation.sound = *hash;
            continue;
        }
        // Once the end picture is read, only comments, one sound and the state may follow. This
        // also turns away a second "picture end".
        if (ended) return where + "a line after the picture the run ends on";
        if (line.substr(0, 8) != "picture ") {
            return where + "neither a picture, the sound nor the state";
        }
        const std::string_view rest = line.substr(8);
        const std::size_t blank = rest.find(' ');
        const auto hash = blank == std::string_view::npos
                              ? std::nullopt
                              : numberIn<std::uint64_t>(rest.substr(blank + 1), 16);
        // Without a blank the hash is empty and the subtraction is never evaluated. For "end" and
        // a full hash, rest has 20 characters and the blank is at 3, which leaves 16.
        if (!hash || rest.size() - blank - 1 != 16)
            return where + "a picture needs a 16-digit hash";
        const std::string_view when = rest.substr(0, blank);
        if (when == "end") {
            expectation.endPicture = *hash;
            ended = true;
            continue;
        }
        const auto tick = numberIn<std::int64_t>(when, 10);
        // Strictly rising, so a repeated tick is refused too. Whether isCheckedTick would choose
        // the tick is not asked here.
        if (!tick || (!expectation.pictures.empty() && *tick <= expectation.pictures.back().tick)) {
            return where + "the ticks of the pictures must be whole numbers that rise";
        }
        expectation.pictures.push_back({*tick, *hash});
    }
    return std::string("the state is missing");
}

// Without a tick no --ticks is passed, so the run goes to its own end. For shield at tick 40 the
// command has --ticks 40 and writes /tmp/shield-40.png.
std::string ReplayCommands::screenshot(std::optional<std::int64_t> tick) const {
    const std::string when = tick ? std::to_string(*tick) : "end";
    return program + " --headless --script " + recording +
           (tick ? " --ticks " + when : std::string()) + " --screenshot /tmp/" + name + "-" + when +
           ".png";
}

std::string ReplayCommands::wav() const {
    return program + " --headless --script " + recording + " --wav /tmp/" + name + ".wav";
}

// The result stays empty only while state, pictures, end picture and sound all agree, because each
// section adds text just for its own difference. Callers can therefore take an empty string as a
// match.
std::string replayDifferences(const ReplayExpectation& expected, const ReplayExpectation& actual,
                              const ReplayCommands& commands, std::string_view expectedWord) {
    const std::string was(expectedWord);
    std::string report;
    if (expected.state != actual.state) {
        report += "  end state: " + firstStateDifference(expected.state, actual.state, was) + "\n";
    }

    // Every checked tick either run reached, with the hash each gave there.
    std::map<std::int64_t, std::pair<std::optional<std::uint64_t>, std::optional<std::uint64_t>>>
        ticks;
    // Filling the map from both sides gives the union of their ticks in rising order. A tick that
    // only one run has leaves the other half of its pair empty, which later tells a shorter run
    // from a longer one.
    for (const CheckedPicture& p : expected.pictures) ticks[p.tick].first = p.hash;
    for (const CheckedPicture& p : actual.pictures) ticks[p.tick].second = p.hash;
    std::optional<std::int64_t> first;
    std::string firstLine;
    int agreeing = 0, differing = 0;
    for (const auto& [tick, hashes] : ticks) {
        const auto& [want, got] = hashes;
        // An empty half never equals a hash, so a tick only one run reached counts as differing.
        // Agreeing ticks are counted only up to the first difference: if just 20 differs among 10,
        // 20 and 30, the report says 1 checked before it agrees and 1 of 3 differ.
        if (want == got) {
            if (!first) ++agreeing;
            continue;
        }
        // Later differences are only counted; the wording and the screenshot command belong to the
        // first.
        if (differing++ > 0) continue;
        first = tick;
        const std::string begins = "as tick " + std::to_string(tick) + " begins";
        if (!got) {
            firstLine = "the run no longer reaches tick " + std::to_string(tick);
        } else if (!want) {
            firstLine = "the run now reaches tick " + std::to_string(tick) + ", past its old end";
        } else {
            firstLine =
                "differs first " + begins + ": hash " + hex(*got) + ", " + was + " " + hex(*want);
        }
        firstLine += " (the " + std::to_string(agreeing) + " checked before it agree)";
    }
    const bool endDiffers = expected.endPicture != actual.endPicture;
    if (first) {
        report += "  picture: " + firstLine + "; " + std::to_string(differing) + " of " +
                  std::to_string(ticks.size()) + " checked pictures differ" +
                  (endDiffers ? ", and the one the run ends on" : "") + "\n";
    } else if (endDiffers) {
        report +=
            "  picture: every checked one agrees, but the one the run ends on differs: hash " +
            hex(actual.endPicture) + ", " + was + " " + hex(expected.endPicture) + "\n";
    }
    // When only the end picture differs, first is empty, and the command then shows the end of the
    // run.
    if (first || endDiffers) {
        report += "  to see the picture, from " + commands.folder + ":\n    " +
                  commands.screenshot(first) + "\n";
    }
    // A sound on one side alone is a difference as well, and the side without one prints as
    // "none".
    if (expected.sound != actual.sound) {
        const auto text = [](const std::optional<std::uint64_t>& hash) {
            return hash ? "hash " + hex(*hash) : std::string("none");
        };
        report += "  sound: " + text(actual.sound) + ", " + was + " " + text(expected.sound) +
                  "\n  to hear it, from " + commands.folder + ":\n    " + commands.wav() + "\n";
    }
    return report;
}

std::optional<std::string> fileText(const std::string& path) {
    // Binary mode keeps the bytes as stored, with no newline translation, so a WAV can be hashed
    // from this text.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace rymd::test
