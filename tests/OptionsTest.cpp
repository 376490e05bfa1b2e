/*
 * Feeds whole command lines, as lists of words without the program's name, to parseOptions, which
 * returns either an error text or filled options. One table holds lines that must be refused, each
 * with its full message; the other holds lines that must be accepted, each with its mode and,
 * where more matters, a check on the fields it sets. Both loops ask which of the two results came
 * back before they read it, and print the command line when a row fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace rymd {
namespace {

using Args = std::vector<std::string>;

// The brackets show where each word begins and ends: {"--script", ""} becomes " [--script] []",
// where words joined by blanks alone would hide the empty one. An empty command line gives an
// empty string.
std::string shown(const Args& args) {
    std::string line;
    for (const std::string& arg : args) line += " [" + arg + "]";
    return line;
}

// Every command line here is refused whole, with exactly this message (main adds the
// program's name, the pointer to --help and status 2).
struct Refused {
    // One element is one word as the parser gets it: {"--fps=30"} is a single word and {"--fps",
    // "30"} is two. The rows use both spellings, also mixed in one line, since both must count as
    // the same option.
    Args args;
    // Compared as a whole, so rewording a message in the parser means changing its rows here too.
    std::string message;
};

// Where a line holds two mistakes, the row fixes the order of the checks. In --fps 5 --fps 60 the
// bad 5 is reported before the repetition is reached. In --scale 2 --wav x.wav --scale 3 the
// repeated --scale is reported although --wav also lacks --headless: whether options fit together
// is judged only after the words are read, which is also what lets a partner stand later on the
// line.
TEST(Options, RefusesWithAMessageNamingTheOption) {
    // Ranges are tried just outside their ends: 17 for a scale of 1 to 16, 31 for a delay of 1 to
    // 30, 65536 for a port, 86400 for the clock. A missing value and an empty one differ: --fps as
    // the last word needs a value, while --fps= has the bad number ''. An option that needs a
    // value takes the next word even if it looks like an option, so --fps --mute complains about
    // the number '--mute'. For a room code eight letters are not enough: ABCDEFGH is refused,
    // while ACDEFHJK passes that check and fails only on --computer 1.
    const std::vector<Refused> cases = {
        // Given twice: the second would have won without a word.
        {{"--record", "a", "--record", "b"}, "--record is given more than once"},
        {{"--fps", "30", "--fps", "60"}, "--fps is given more than once"},
        {{"--fps=30", "--fps", "30"}, "--fps is given more than once"},
        {{"--headless", "--headless"}, "--headless is given more than once"},
        {{"--mute", "--mute"}, "--mute is given more than once"},
        {{"--headless", "--frames", "1", "--ticks", "3", "--frames", "2"},
         "--frames is given more than once"},
        {{"--computer", "1", "--computer", "2"}, "--computer is given more than once"},
        {{"--headless", "--script", "a.txt", "--script", "a.txt"},
         "--script is given more than once"},
        // Without the partner that gives it a meaning, or with one that takes it away.
        {{"--headless", "--gif-from", "5"}, "--gif-from works only with --gif"},
        {{"--headless", "--gif-from", "5", "--wav", "s.wav"}, "--gif-from works only with --gif"},
        {{"--headless", "--level", "hard"}, "--level works only with --computer"},
        {{"--level", "easy"}, "--level works only with --computer"},
        {{"--computer", "2", "--replay", "game.rec"},
         "--computer does not work with --replay: the recording holds the computer's keys "
         "already"},
        // In the other mode.
        {{"--gif-from", "5"}, "--gif-from works only with --headless"},
        {{"--script", "x.txt"},
         "--script works only with --headless; a recording is watched with --replay"},
        {{"--wav", "x.wav"}, "--wav works only with --headless"},
        {{"--headless", "--replay", "a.rec"},
         "--replay is the window's; headless, --script plays a recording"},
        {{"--headless", "--present", "surface"}, "--present does not work with --headless"},
        {{"--headless", "--stats"}, "--stats does not work with --headless"},
        {{"--headless", "--pad-player", "2"}, "--pad-player does not work with --headless"},
        // Unknown, without a value, with one it does not take, with a bad one.
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--bogus=3"}, "unknown option '--bogus=3'"},
        {{"play"}, "unknown option 'play'"},
        {{"--"}, "unknown option '--'"},
        {{"--FPS", "30"}, "unknown option '--FPS'"},
        {{"--fps", "30", "40"}, "unknown option '40'"},
        {{"--fps"}, "--fps needs a value"},
        {{"--headless", "--record"}, "--record needs a value"},
        {{"--present"}, "--present needs a value"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--mute=true"}, "--mute takes no value"},
        {{"--headless="}, "--headless takes no value"},
        {{"--headless", "--record="}, "--record needs a file name"},
        {{"--headless", "--record=", "--frames", "3"}, "--record needs a file name"},
        {{"--headless", "--script", ""}, "--script needs a file name"},
        {{"--headless", "--fps", "5"}, "--fps must be a whole number from 10 to 240, not '5'"},
        {{"--fps="}, "--fps must be a whole number from 10 to 240, not ''"},
        {{"--headless", "--fps", "--mute"},
         "--fps must be a whole number from 10 to 240, not '--mute'"},
        {{"--scale", "17"}, "--scale must be a whole number from 1 to 16, not '17'"},
        {{"--volume", "-1"}, "--volume must be a whole number from 0 to 100, not '-1'"},
        {{"--pad-player", " "}, "--pad-player must be 1 or 2, not ' '"},
        {{"--present", "sideways"}, "--present must be auto, renderer or surface, not 'sideways'"},
        {{"--headless", "--frames", "ten"},
         "--frames must be a whole number of at least 0, not 'ten'"},
        {{"--headless", "--gif", "c.gif", "--gif-from", "-1"},
         "--gif-from must be a whole number of at least 0, not '-1'"},
        {{"--headless", "--clock", "86400"},
         "--clock must be seconds since midnight, 0 to below 86400, not '86400'"},
        {{"--computer", "3"}, "--computer must be 1, 2 or both, not '3'"},
        {{"--computer", "both", "--level", "Hard"},
         "--level must be easy, normal, hard or auto, not 'Hard'"},
        // Online: one side hosts, the other joins, each flying its own ship.
        {{"--headless", "--host", "5000", "--join", "h:5000"},
         "--host and --join do not go together: one side hosts, the other joins"},
        {{"--headless", "--join", "h:5000", "--clock", "3"},
         "--clock does not work with --join: the host's clock rules the game"},
        {{"--headless", "--host", "65536"},
         "--host must be a UDP port, 0 to 65535 (0: any free one), not '65536'"},
        {{"--headless", "--join", "example.org"},
         "--join must be HOST:PORT, a port from 1 to 65535, not 'example.org'"},
        {{"--headless", "--join", ":5000"},
         "--join must be HOST:PORT, a port from 1 to 65535, not ':5000'"},
        {{"--headless", "--join", "h:0"},
         "--join must be HOST:PORT, a port from 1 to 65535, not 'h:0'"},
        {{"--headless", "--input-delay", "3"}, "--input-delay works only with --host or --join"},
        {{"--headless", "--host", "0", "--input-delay", "31"},
         "--input-delay must be auto or a whole number from 1 to 30, not '31'"},
        {{"--headless", "--host", "0", "--computer", "2"},
         "--computer 2 does not work with --host: this side flies ship 1 only"},
        {{"--headless", "--join", "h:1", "--computer", "both"},
         "--computer both does not work with --join: this side flies ship 2 only"},
        {{"--replay", "a.rec", "--join", "h:5"},
         "--join does not work with --replay: a recording plays alone"},
        {{"--join", "h:5", "--clock", "3"},
         "--clock does not work with --join: the host's clock rules the game"},
        // Through a relay: the room's creator flies ship 1, the one with the code ship 2.
        {{"--headless", "--room"}, "--room works only with --join HOST:PORT, the relay's address"},
        {{"--headless", "--join", "h:5", "--room", "ABCDEFGH"},
         "--room must be a room's code, 8 letters as the relay gave them, not 'ABCDEFGH'"},
        {{"--headless", "--join", "h:5", "--room", "ACDEF"},
         "--room must be a room's code, 8 letters as the relay gave them, not 'ACDEF'"},
        {{"--headless", "--join", "h:5", "--room", "acdefhjk", "--clock", "3"},
         "--clock does not work with --room CODE: the clock of the first in the room rules the "
         "game"},
        {{"--headless", "--join", "h:5", "--room", "--computer", "2"},
         "--computer 2 does not work with --room alone: this side flies ship 1 only"},
        {{"--headless", "--join", "h:5", "--room", "ACDEFHJK", "--computer", "1"},
         "--computer 1 does not work with --room CODE: this side flies ship 2 only"},
        {{"--relay", "70000"},
         "--relay must be a UDP port, 0 to 65535 (0: any free one), not '70000'"},
        {{"--relay", "0", "--headless"},
         "--relay runs a relay and nothing else: it takes no other option"},
        // The first mistake on the line is the one named.
        {{"--fps", "5", "--fps", "60"}, "--fps must be a whole number from 10 to 240, not '5'"},
        {{"--scale", "2", "--wav", "x.wav", "--scale", "3"}, "--scale is given more than once"},
    };
    for (const Refused& c : cases) {
        const auto parsed = parseOptions(c.args);
        // Null when the line was accepted, which is the failure this loop looks for.
        const auto* error = std::get_if<std::string>(&parsed);
        if (!error) {
            ADD_FAILURE() << "accepted:" << shown(c.args);
            // Needed because error is null here and is dereferenced below; the remaining rows
            // still run.
            continue;
        }
        EXPECT_EQ(*error, c.message) << shown(c.args);
    }
}

// Command lines the README and docs give, and the spellings around them.
struct Accepted {
    Args args;
    // Help and version are modes of their own, so the caller can tell them from a game without
    // looking at other fields.
    Options::Mode mode;
    // Left empty by the rows where the mode says everything, such as --help. Calling an empty
    // std::function throws, so the loop tests it before the call.
    std::function<bool(const Options&)> holds;
};

// The rows also fix what does not matter: --level may stand before --computer, and --gif-from
// before both --headless and --gif. Once --help is met the rest of the line no longer counts, so
// the unknown --bogus behind it is not refused.
TEST(Options, AcceptsWhatTheDocsShow) {
    using Mode = Options::Mode;
    // The first row pins defaults: without options the window opens with no frame rate set and the
    // volume at 100. Lower ends of ranges are tried as well, with --volume 0, --frames 0, --host 0
    // and --relay 0, which must be taken as given values and not as absent ones.
    const std::vector<Accepted> cases = {
        {{},
         Mode::window,
         [](const Options& o) { return !o.window.fps && o.window.volume == 100; }},
        {{"--help"}, Mode::help, nullptr},
        {{"-h"}, Mode::help, nullptr},
        {{"--headless", "--help", "--bogus"}, Mode::help, nullptr},
        {{"--version"}, Mode::version, nullptr},
        {{"--scale", "2", "--fullscreen", "--fps", "120", "--stats", "--present", "surface",
          "--mute", "--volume", "0", "--pad-player", "2"},
         Mode::window,
         [](const Options& o) {
             // Every option of this line is checked in one go, so a failure says that one of the
             // eight fields is off, not which.
             const WindowSettings& w = o.window;
             return w.scale == 2 && w.fullscreen && w.fps == 120 && w.stats &&
                    w.present == PresentWay::surface && w.mute && w.volume == 0 && w.padPlayer == 2;
         }},
        {{"--fps=30", "--volume=55"},
         Mode::window,
         [](const Options& o) { return o.window.fps == 30 && o.window.volume == 55; }},
        {{"--replay", "game.rec", "--state", "end.json", "--screenshot", "end.png", "--record",
          "again.rec"},
         Mode::window,
         [](const Options& o) {
             // A replay may be recorded again and leave its final state and picture, so these four
             // file options must be accepted together in the window.
             return o.window.replay == "game.rec" && o.window.state == "end.json" &&
                    o.window.screenshot == "end.png" && o.window.record == "again.rec";
         }},
        {{"--computer", "1", "--level", "hard"},
         Mode::window,
         [](const Options& o) {
             // An empty seat compares unequal to every level, so the comparison also proves that
             // the seat is taken. The other seat must stay empty, or both ships would be flown by
             // the computer.
             return !o.window.computer.seat(2) && o.window.computer.seat(1) == Level::hard;
         }},
        {{"--computer", "2", "--level", "auto"},
         Mode::window,
         [](const Options& o) {
             // The word auto on the command line is Level::adaptive in the code. The row after the
             // next shows that leaving --level out gives Level::normal instead, so the two must
             // not be mixed up.
             return !o.window.computer.seat(1) && o.window.computer.seat(2) == Level::adaptive;
         }},
        {{"--level", "easy", "--computer", "both"},
         Mode::window,
         [](const Options& o) { return o.window.computer.demonstration(); }},
        {{"--computer", "2"},
         Mode::window,
         [](const Options& o) { return o.window.computer.seat(2) == Level::normal; }},
        {{"--headless", "--script", "keys.txt", "--frames", "200", "--screenshot", "out.png",
          "--state", "out.json"},
         Mode::headless,
         [](const Options& o) {
             // The frame limit sits in limits, while the file names are plain fields beside it.
             const HeadlessOptions& h = o.headless;
             return h.script == "keys.txt" && h.limits.frames == 200 && h.screenshot == "out.png" &&
                    h.state == "out.json";
         }},
        {{"--headless", "--script", "game.rec", "--gif", "game.gif", "--gif-from", "90"},
         Mode::headless,
         [](const Options& o) { return o.headless.gif == "game.gif" && o.headless.gifFrom == 90; }},
        {{"--gif-from=7", "--headless", "--gif=c.gif"},
         Mode::headless,
         [](const Options& o) { return o.headless.gif == "c.gif" && o.headless.gifFrom == 7; }},
        {{"--headless", "--ticks", "5", "--frames", "0", "--fps", "30", "--clock", "86399.75",
          "--wav", "s.wav", "--record", "r.rec"},
         Mode::headless,
         [](const Options& o) {
             // The clock takes fractions, and 86399.75 lies just under the refused 86400.
             // Comparing with == works because .75 has an exact binary form; a value such as 0.1
             // would make the check depend on the field's precision.
             const HeadlessOptions& h = o.headless;
             return h.limits.ticks == 5 && h.limits.frames == 0 && h.fps == 30 &&
                    h.clock == 86399.75 && h.wav == "s.wav" && h.record == "r.rec";
         }},
        {{"--headless", "--script", "keys.txt", "--computer", "2", "--ticks", "4000"},
         Mode::headless,
         [](const Options& o) { return o.headless.computer.seat(2).has_value(); }},
        {{"--headless", "--host", "0", "--computer", "1", "--fps", "30"},
         Mode::headless,
         [](const Options& o) {
             // Hosting gives this side ship 1, which is why --computer 1 is allowed here while
             // --computer 2 is refused in the other table. Port 0 is kept as given, and the delay
             // stays unset when the option is left out.
             const auto& n = o.headless.net;
             return n && n->hosting && n->port == 0 && !n->inputDelay && n->seat() == 1;
         }},
        {{"--headless", "--join", "127.0.0.1:5000", "--input-delay", "4", "--script", "k.txt"},
         Mode::headless,
         [](const Options& o) {
             const auto& n = o.headless.net;
             return n && !n->hosting && n->host == "127.0.0.1" && n->port == 5000 &&
                    n->inputDelay == 4 && n->seat() == 2;
         }},
        {{"--headless", "--join", "[::1]:7", "--input-delay", "auto"},
         Mode::headless,
         [](const Options& o) {
             // The address itself contains colons, so the port is what follows the last one:
             // [::1]:7 gives the host [::1], brackets kept, and port 7. The word auto leaves the
             // delay unset, just as leaving the option out does.
             return o.headless.net && o.headless.net->host == "[::1]" &&
                    !o.headless.net->inputDelay;
         }},
        {{"--host", "5000", "--computer", "1", "--stats"},
         Mode::window,
         [](const Options& o) {
             // The same network settings exist for the window, so this row guards against a parser
             // that fills them for headless runs only.
             return o.window.net && o.window.net->port == 5000 && o.window.stats &&
                    o.window.computer.seat(1);
         }},
        // A relay's room: --room alone (last, or before another option) asks for a new one.
        {{"--headless", "--join", "127.0.0.1:9", "--room", "--computer", "1", "--clock", "5"},
         Mode::headless,
         [](const Options& o) {
             // Unlike the options that need a value, --room does not swallow a following word that
             // starts another option, so --computer still gets its 1. The side that asks for a new
             // room flies ship 1 and its clock rules the game, hence --clock is accepted although
             // --join is given.
             const auto& n = o.headless.net;
             return n && n->room == "" && n->seat() == 1 && n->rules() && o.headless.clock == 5;
         }},
        {{"--join", "relay.example:9", "--room"},
         Mode::window,
         [](const Options& o) { return o.window.net && o.window.net->room == ""; }},
        {{"--headless", "--join", "127.0.0.1:9", "--room", "ukwychmt", "--computer", "2"},
         Mode::headless,
         [](const Options& o) {
             // A code typed in small letters is stored in capitals. Coming with a code means
             // flying ship 2 and not ruling the game, the same condition that makes --clock
             // refused beside a code.
             const auto& n = o.headless.net;
             return n && n->room == "UKWYCHMT" && n->seat() == 2 && !n->rules();
         }},
        {{"--relay", "0"}, Mode::relay, [](const Options& o) { return o.relayPort == 0; }},
        {{"--relay", "7000"}, Mode::relay, [](const Options& o) { return o.relayPort == 7000; }},
        // A value is the next word, whatever it looks like.
        {{"--headless", "--record", "-", "--state", "--odd.json"},
         Mode::headless,
         [](const Options& o) {
             return o.headless.record == "-" && o.headless.state == "--odd.json";
         }},
        {{"--headless", "--record", "[a,b]"},
         Mode::headless,
         [](const Options& o) { return o.headless.record == "[a,b]"; }},
    };
    for (const Accepted& c : cases) {
        const auto parsed = parseOptions(c.args);
        // Null when the line was refused, the reverse of the test in the other table.
        const auto* options = std::get_if<Options>(&parsed);
        if (!options) {
            // std::get throws if the variant holds something else; it is reached only when no
            // options came back, so the parser's message is there to print.
            ADD_FAILURE() << shown(c.args) << ": " << std::get<std::string>(parsed);
            continue;
        }
        // Checked apart from the fields, so a line that lands in the wrong mode is told from one
        // with a wrong value.
        EXPECT_EQ(options->mode, c.mode) << shown(c.args);
        if (c.holds) {
            EXPECT_TRUE(c.holds(*options)) << shown(c.args);
        }
    }
}

}  // namespace
}  // namespace rymd
