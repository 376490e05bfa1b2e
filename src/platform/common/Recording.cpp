/*
 * Reads key scripts and recordings into a Recording, and writes the same format back. Each parse
 * entry point feeds text to a Reader, which cuts it into lines, sends each to the header, key or
 * comment rules, and gives the result in finish(). The Reader keeps the first error and reads no
 * further lines after it. A plain script has version 0; a first line with the format's name sets
 * the version and opens a header that lasts until the first tick or end line. settlePace then
 * weighs the recorded clock and fps against those given by the caller.
 */
#include "platform/common/Recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>
#include <vector>

#include "platform/common/QuotedInput.h"
#include "platform/common/TickClock.h"

namespace rymd {
namespace {

constexpr std::string_view formatName = "rymdduell recording";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view reachedWord = "reached";
// Far longer than a key or header line needs; only a comment may be longer, and of a longer
// line no more than this is kept, so that a file of one huge line takes no more memory.
constexpr std::size_t longestKeptLine = 4096;
constexpr std::size_t quoteLimit = 60;
constexpr std::size_t readPiece = 64 * 1024;

bool isBlank(char c) {
    // The carriage return counts as blank, so lines ending in CR LF read like those ending in LF.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The first word of a line and the rest, both trimmed.
std::pair<std::string_view, std::string_view> split(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    return {line.substr(0, end), trim(line.substr(end))};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
    // Empty text is refused here, since all_of alone would accept it.
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A word that means to be a tick, however wrong: it ends a recording's header.
bool startsLikeATick(std::string_view word) {
    return !word.empty() && (isDigit(word.front()) || word.front() == '-' || word.front() == '+');
}

bool isHeaderName(std::string_view word) {
    return word == "clock" || word == "fps";
}

ScriptError tooLarge() {
    return {0, "it is larger than 64 MiB (" + std::to_string(largestRecordingBytes) +
                   " bytes), the most a key script or recording may be"};
}

ScriptError outOfMemory() {
    return {0, "there is not memory enough to read it"};
}

// Reads the text piece by piece as it comes, keeping of each line only its start, so that
// what it holds is the keys and no more.
class Reader {
  public:
    // The next piece of the text, which may begin and end inside lines. False once it is bad.
    bool feed(std::string_view piece) {
        if (error_) return false;
        if (offset_ == 0 && piece.substr(0, byteOrderMark.size()) == byteOrderMark) {
            // Editors write one; it is no part of the first line.
            piece.remove_prefix(byteOrderMark.size());
            // The mark's bytes count towards the size limit too.
            offset_ = byteOrderMark.size();
        }
        // Capping the offset first keeps the unsigned subtraction from wrapping. With 10 bytes of
        // room left, a longer piece is cut to 10, those are read, and the size error follows at
        // the end of the call.
        const std::size_t room = largestRecordingBytes - std::min(offset_, largestRecordingBytes);
        const bool beyond = piece.size() > room;
        if (beyond) piece = piece.substr(0, room);
        offset_ += piece.size();
        // A mark may be split between pieces: if the last one ended in EF, markBegun_ is 1 and a
        // piece that begins with BB BF completes it.
        if (markBegun_ > 0 && piece.substr(0, byteOrderMark.size() - markBegun_) ==
                                  byteOrderMark.substr(markBegun_)) {
            failByteOrderMark();
            return false;
        }
        markBegun_ = 0;
        // Sought once a piece rather than once a line: most pieces have neither.
        const std::size_t nul = piece.find('\0');
        // EF can also begin other UTF-8 characters, so a hit is only a candidate and its three
        // bytes are compared below.
        std::size_t mark = piece.find(byteOrderMark.front());
        std::size_t at = 0;
        while (at < piece.size()) {
            const std::size_t newline = piece.find('\n', at);
            const std::size_t end = std::min(newline, piece.size());
            // With no NUL in the piece, `nul` is npos, which is not below any end. One search is
            // enough, because reading stops at the first NUL found.
            if (nul < end) {
                fail("a NUL byte ('\\x00') in the line: a key script is text");
                return false;
            }
            // `mark` carries over from line to line, so the piece is searched through once.
            // Testing before the line is read gives the error the number of the line the mark is
            // in.
            for (; mark < end; mark = piece.find(byteOrderMark.front(), mark + 1)) {
                const std::string_view from = piece.substr(mark, byteOrderMark.size());
                if (from == byteOrderMark) {
                    failByteOrderMark();
                    return false;
                }
                // Near the end of the piece `from` may be one or two bytes long; it is remembered
                // only if those begin a mark.
                if (mark + from.size() == piece.size() && byteOrderMark.starts_with(from)) {
                    markBegun_ = from.size();  // it may go on in the next piece
                }
            }
            const std::string_view part = piece.substr(at, end - at);
            if (newline == std::string_view::npos) {
                // line_ never grows past longestKeptLine, so the subtraction cannot wrap; once it
                // is full nothing more is appended, while lineLength_ goes on counting.
                line_.append(part.substr(0, longestKeptLine - line_.size()));
                lineLength_ += part.size();
                break;
            }
            if (lineLength_ == 0) {
                // A line that lies wholly in this piece is read straight from it, without a copy.
                readLine(part.substr(0, longestKeptLine), part.size());
            } else {
                // A line that began in an earlier piece.
                line_.append(part.substr(0, longestKeptLine - line_.size()));
                readLine(line_, lineLength_ + part.size());
                line_.clear();
                lineLength_ = 0;
            }
            at = newline + 1;
        }
        // Comes last, so that an error in the bytes that did fit is the one reported.
        if (beyond) fail(tooLarge());
        return !error_;
    }

    std::variant<Recording, ScriptError> finish() {
        // The last line need not end in a newline.
        if (lineLength_ > 0) readLine(line_, lineLength_);
        if (error_) return *error_;
        if (!recording_.end && reached_) {
            // A run killed before its end line: it had got as far as its last flush said.
            recording_.end = *reached_;
            // Keys after the tick reached are dropped, so that no key lies beyond the end, the
            // same rule readKeyLine keeps for a written end line. With "# reached 120" as the last
            // note, a key at 125 goes and one at 120 stays.
            std::erase_if(recording_.keys, [&](const ScriptKey& k) { return k.tick > *reached_; });
        }
        return std::move(recording_);
    }

  private:
    void fail(ScriptError error) {
        // The first error stays; later ones are ignored.
        if (!error_) error_ = std::move(error);
    }
    void fail(std::string message) { fail(ScriptError{lineNumber_, std::move(message)}); }

    void failByteOrderMark() {
        fail(
            "a byte-order mark (the bytes EF BB BF), which only the very start of the file "
            "may have");
    }

    // A whole line, of which `kept` is the start (all of it unless it is very long).
    void readLine(std::string_view kept, std::size_t length) {
        // The line number goes up only after the line is understood, so an error made there
        // carries the line's own number.
        if (!error_) understand(kept, length);
        ++lineNumber_;
    }

    void understand(std::string_view kept, std::size_t length) {
        const std::string_view line = trim(kept);
        keptLength_ = kept.size();
        length_ = length;
        // These pointers let quoted() tell whether a token runs up to the place where the line was
        // cut. They point into `kept` and hold only while this line is being understood.
        lineEnd_ = line.data() + line.size();
        keptEnd_ = kept.data() + kept.size();
        // Comments return before the length test at the end, which is what lets them be longer
        // than the limit.
        if (line.empty() || line.front() == '#') return noteReached(line);
        // The format line counts only as the very first line; even a comment before it makes it an
        // ordinary line, which is then refused as a bad tick.
        if (lineNumber_ == 1 && line.substr(0, formatName.size()) == formatName) {
            readVersion(trim(line.substr(formatName.size())));
            inHeader_ = true;
        } else {
            const auto [first, rest] = split(line);
            // In the header, a word that does not look like a tick is reported as an unknown
            // header line rather than a bad tick. The first tick or end line closes the header for
            // good.
            if (inHeader_ && !startsLikeATick(first) && first != "end") {
                readHeaderLine(first, rest);
            } else {
                inHeader_ = false;
                readKeyLine(first, rest);
            }
        }
        // Tested after the line is parsed, so a more exact complaint about its start wins.
        if (length > kept.size()) {
            fail("the line is longer than " + std::to_string(longestKeptLine) +
                 " characters, which only a comment may be");
        }
    }

    // Outside input as a message quotes it, with its whole length when the line was cut in it.
    std::string quoted(std::string_view token) const {
        // Only a token at the end of a cut line lost characters. One word of 10000 characters is
        // kept as 4096, and the 5904 missing are added back for the message; the last term adds
        // blanks trimmed at the cut.
        std::size_t whole = token.size();
        if (length_ > keptLength_ && token.data() + token.size() == lineEnd_) {
            whole += length_ - keptLength_ + static_cast<std::size_t>(keptEnd_ - lineEnd_);
        }
        if (whole == token.size()) return quotedInput(token, quoteLimit);
        // The piece passed is no longer than the limit, so quotedInput adds no note of its own and
        // the whole length is told once.
        return quotedInput(token.substr(0, quoteLimit), quoteLimit) + "... (cut, " +
               std::to_string(whole) + " characters in all)";
    }

    // A tick, or the message why the text is none.
    std::variant<std::int64_t, std::string> tickOf(std::string_view text) const {
        if (text.empty()) return "the tick is missing";
        // Only a minus before digits alone is called negative: "-5" is, while "-x" is not a whole
        // number.
        if (text.front() == '-' && allDigits(text.substr(1))) {
            return "the tick " + quoted(text) + " is negative: not a whole number of 0 or more";
        }
        std::int64_t tick = 0;
        for (const char c : text) {
            if (!isDigit(c)) return "the tick " + quoted(text) + " is not a whole number";
            tick = tick * 10 + (c - '0');
            // Tested after each digit, so a long run of digits stops at the first value past the
            // limit. Leading zeros do no harm: "007" is 7.
            if (tick > largestScriptTick) return "the tick " + quoted(text) + " is too large";
        }
        return tick;
    }

    // "# reached TICK": a recorder's note, kept for a file whose end line never came.
    void noteReached(std::string_view line) {
        // In a plain script the note is a comment like any other. The test for an empty line also
        // guards the substr(1) below, which drops the '#'.
        if (recording_.version == 0 || line.empty()) return;
        const auto [word, rest] = split(trim(line.substr(1)));
        if (word != reachedWord) return;
        const auto tick = tickOf(rest);
        // A note whose tick cannot be read is passed over without an error. A later note replaces
        // an earlier one.
        if (const auto* reached = std::get_if<std::int64_t>(&tick)) reached_ = *reached;
    }

    void readVersion(std::string_view text) {
        if (!allDigits(text)) {
            return fail("the recording's version " + quoted(text) + " is not a whole number");
        }
        // Leading zeros are dropped before the length is judged, so "0001" is version 1. For zeros
        // alone the search gives npos, and min turns that into an empty rest.
        const std::string_view digits =
            text.substr(std::min(text.find_first_not_of('0'), text.size()));
        if (digits.empty()) return fail("a recording of version 0: versions count from 1");
        int version = 0;
        // Nine digits at most are converted, since 999999999 still fits a 32-bit int; anything
        // longer is newer by its length alone.
        for (const char c : digits.substr(0, 9)) version = version * 10 + (c - '0');
        if (digits.size() > 9 || version > recordingVersion) {
            return fail("a recording of version " +
                        (digits.size() <= 20 ? std::string(digits) : quoted(digits)) +
                        ", newer than this program (which reads version " +
                        std::to_string(recordingVersion) + "): a newer rymdduell plays it");
        }
        // From here on a version above 0 marks the text as a recording, which noteReached and
        // readKeyLine ask about.
        recording_.version = version;
    }

    void readHeaderLine(std::string_view name, std::string_view value) {
        if (name == "clock") {
            // A second line is refused even if it repeats the same value.
            if (recording_.clock) return fail("a second clock line");
            recording_.clock = parseClock(value);
            if (!recording_.clock) {
                fail("the clock must be seconds since midnight, 0 to below 86400, not " +
                     quoted(value));
            }
            return;
        }
        if (name == "fps") {
            if (recording_.fps) return fail("a second fps line");
            recording_.fps = parseFps(value);
            if (!recording_.fps)
                fail("the fps must be a whole number from 10 to 240, not " + quoted(value));
            return;
        }
        fail("an unknown header line " + quoted(name) +
             " (a recording's header has clock and fps)");
    }

    void readKeyLine(std::string_view first, std::string_view rest) {
        // After the end line only blank lines and comments may follow.
        if (recording_.end) return fail("a line after the end line");
        if (isHeaderName(first)) {
            // The same misplaced line has two causes: in a recording it came too late, in a plain
            // script the format line is absent.
            if (recording_.version > 0) {
                return fail("the header line " + quoted(first) +
                            " comes after the keys: the header lines must come before them");
            }
            return fail("a " + std::string(first) +
                        " line, which only a recording's header has: a recording begins with the "
                        "line 'rymdduell recording " +
                        std::to_string(recordingVersion) + "'");
        }
        if (first == "end") {
            const auto tick = tickOf(rest);
            if (const auto* message = std::get_if<std::string>(&tick)) return fail(*message);
            const std::int64_t end = std::get<std::int64_t>(tick);
            // The end may share the last key's tick; only an earlier one is refused.
            if (end < lastTick_) {
                return fail("the end " + std::to_string(end) + " comes before tick " +
                            std::to_string(lastTick_));
            }
            recording_.end = end;
            return;
        }
        const auto parsed = tickOf(first);
        if (const auto* message = std::get_if<std::string>(&parsed)) return fail(*message);
        const std::int64_t tick = std::get<std::int64_t>(parsed);
        // Equal ticks are allowed: several keys may fall on one tick and keep their order in the
        // file.
        if (tick < lastTick_) {
            return fail("tick " + std::to_string(tick) + " comes after tick " +
                        std::to_string(lastTick_) + ": ticks must not decrease");
        }
        if (rest.empty()) return fail("the key is missing (expected \"TICK KEY\")");
        char key = 0;
        // The space bar needs a word, because a bare space would be trimmed away.
        if (rest == "space") {
            key = ' ';
        } else if (rest.size() == 1 && rest[0] > ' ' && rest[0] < 0x7F) {
            key = rest[0];
        } else {
            return fail("the key " + quoted(rest) +
                        " is neither one printable character nor the word space");
        }
        recording_.keys.push_back({tick, key});
        lastTick_ = tick;
    }

    Recording recording_;
    std::optional<ScriptError> error_;
    std::optional<std::int64_t> reached_;
    bool inHeader_ = false;
    int lineNumber_ = 1;  // of the line being read
    // Starts at 0, so a first key at tick 0 is in order.
    std::int64_t lastTick_ = 0;
    std::size_t offset_ = 0;      // bytes read
    std::string line_;            // the start of a line that goes on in the next piece
    std::size_t lineLength_ = 0;  // its whole length so far
    std::size_t markBegun_ = 0;   // bytes of a byte-order mark that end the last piece
    // Of the line being understood: how much is kept of how much, and where it ends trimmed.
    std::size_t keptLength_ = 0;
    std::size_t length_ = 0;
    const char* lineEnd_ = nullptr;
    const char* keptEnd_ = nullptr;
};

}  // namespace

std::variant<Recording, ScriptError> parseRecording(std::string_view text) {
    try {
        Reader reader;
        // The result can be ignored, since finish() returns the error that feed kept.
        reader.feed(text);
        return reader.finish();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

std::variant<Recording, ScriptError> parseRecording(std::istream& in) {
    try {
        Reader reader;
        std::vector<char> piece(readPiece);
        while (in) {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            // The last read usually comes up short and sets the stream's fail state, but its bytes
            // still count, so they are fed before the loop tests the stream again.
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0 || !reader.feed({piece.data(), got})) break;
        }
        // Asked before finish(), so that a text broken off by a read error does not pass for a
        // whole one. Reaching the end of the file does not set this state.
        if (in.bad()) return ScriptError{0, "reading failed"};
        return reader.finish();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

std::variant<Recording, ScriptError> loadRecording(const std::string& path) {
    try {
        std::error_code ec;
        // On some systems a directory opens like a file and fails only when read, so it is named
        // before that.
        if (std::filesystem::is_directory(path, ec)) return ScriptError{0, "it is a directory"};
        // A file known to be too large is refused without reading it; a pipe, as it is read.
        if (std::filesystem::is_regular_file(path, ec) &&
            std::filesystem::file_size(path, ec) > largestRecordingBytes && !ec) {
            return tooLarge();
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) return ScriptError{0, std::strerror(errno)};
        return parseRecording(in);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

std::string recordingHeader(double clock, int fps) {
    // Writes the version this program reads as its newest, whereas recordingText keeps the version
    // the recording holds.
    return std::string(formatName) + " " + std::to_string(recordingVersion) + "\nclock " +
           clockText(clock) + "\nfps " + std::to_string(fps) + "\n";
}

std::string recordingKeyLine(std::int64_t tick, char key) {
    // The braces build a string of three characters; added together, the chars would be summed as
    // numbers. Tick 12 gives "12 space" for the space bar and "12 a" for an a.
    return std::to_string(tick) +
           (key == ' ' ? std::string(" space\n") : std::string{' ', key, '\n'});
}

std::string recordingEndLine(std::int64_t tick) {
    return "end " + std::to_string(tick) + "\n";
}

std::string recordingReachedLine(std::int64_t tick) {
    // Written as a comment, so it may stand between key lines; noteReached picks it up when the
    // file is read.
    return "# " + std::string(reachedWord) + " " + std::to_string(tick) + "\n";
}

std::string recordingText(const Recording& recording) {
    std::string text;
    // Version 0 is written without a header, since the Reader refuses clock and fps lines in a
    // plain script.
    if (recording.version > 0) {
        text = std::string(formatName) + " " + std::to_string(recording.version) + "\n";
        if (recording.clock) text += "clock " + clockText(*recording.clock) + "\n";
        if (recording.fps) text += "fps " + std::to_string(*recording.fps) + "\n";
    }
    for (const ScriptKey& k : recording.keys) text += recordingKeyLine(k.tick, k.key);
    if (recording.end) text += recordingEndLine(*recording.end);
    return text;
}

std::variant<Pace, std::string> settlePace(const Recording& recording, const PaceGiven& given,
                                           Pace pace, std::string_view whose) {
    const auto contradiction = [&](std::string_view name, const std::string& given,
                                   std::string_view header, const std::string& recorded) {
        // Name and value are joined without a space, so any separator has to be part of the name
        // given.
        return std::string(name) + given + " contradicts " + std::string(whose) + " " +
               std::string(header) + " " + recorded;
    };
    // Only two stated values can contradict each other; a value from the default pace gives way
    // without a word.
    if (given.fps && recording.fps && *given.fps != *recording.fps) {
        return contradiction(given.fpsName, std::to_string(*given.fps), "fps",
                             std::to_string(*recording.fps));
    }
    if (given.clock && recording.clock && *given.clock != *recording.clock) {
        return contradiction(given.clockName, clockText(*given.clock), "clock",
                             clockText(*recording.clock));
    }
    // The recording comes first, then the value given, then the default: a recorded fps of 60
    // replaces a default of 30, and with neither recorded nor given the 30 stays.
    pace.fps = recording.fps.value_or(given.fps.value_or(pace.fps));
    pace.clock = recording.clock.value_or(given.clock.value_or(pace.clock));
    return pace;
}

}  // namespace rymd
