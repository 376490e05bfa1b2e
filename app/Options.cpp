/*
 * Turns the command line into one Options value or a one-line error, and later lays the settings
 * file's text beneath it. parseOptions respells the words, lets CLI11 split them, judges each
 * value in the order given, and then checks the options against the mode and one another. Choices
 * that depend on a second option wait in a Chosen until the whole line is read. applySettings
 * reuses applyValue, so a setting keeps to its option's range. It must run after parseOptions,
 * whose Options::given tells it what to leave alone.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <set>

#include "net/RelayRooms.h"
#include "platform/common/KeyBindings.h"
#include "platform/common/QuotedInput.h"
#include "platform/common/SettingsFile.h"
#include "platform/common/TickClock.h"

namespace rymd {

// The ranges and defaults quoted here are plain text and follow nothing in the code. When a limit
// changes in applyValue, change it here and in that branch's error message too.
const char* const usageText =
    "Rymdduell: a space duel for two players on one keyboard.\n"
    "\n"
    "Usage:\n"
    "  rymdduell [--scale N] [--fullscreen] [--fps N] [--stats] [--present WAY]\n"
    "            [--mute] [--volume N] [--pad-player 1|2]\n"
    "            [--record FILE] [--replay FILE] [--screenshot FILE.png] [--state FILE.json]\n"
    "            [--computer 1|2|both [--level easy|normal|hard|auto]] [--keys MOVES]\n"
    "            [--no-settings]\n"
    "      Play in a window. Player 1 steers with 1 3 2 and fires with 4, player 2 with\n"
    "      7 9 8 and 0; the space bar continues, q quits.\n"
    "  rymdduell --headless [--script FILE] [--frames N] [--ticks N] [--fps N]\n"
    "            [--clock SECONDS] [--record FILE] [--screenshot FILE.png] [--state FILE.json]\n"
    "            [--gif FILE.gif [--gif-from TICK]] [--wav FILE.wav]\n"
    "      Play without a screen, keys from a script or a recording, for tests and automation.\n"
    "  rymdduell [--headless] --host PORT | --join HOST:PORT [--input-delay N|auto] ...\n"
    "      One side of a game across two machines: the host flies ship 1 and its clock and\n"
    "      --fps rule the game, the joining side flies ship 2. Headless runs unpaced.\n"
    "  rymdduell --help | --version\n"
    "\n"
    "Window options:\n"
    "  --scale N        whole-number zoom, 1 to 16 (default: the largest that fits)\n"
    "  --fullscreen     start in full screen (Alt+Enter or F11 toggles it)\n"
    "  --fps N          ticks a second, 10 to 240 (default 60)\n"
    "  --stats          print frame timing figures on exit\n"
    "  --present WAY    auto, renderer or surface: how the picture reaches the screen\n"
    "                   (default auto: the surface where the renderer draws on the processor)\n"
    "  --replay FILE    watch a recorded game at its own pace; q or Esc stops watching\n"
    "  --mute           start without sound (M turns it on and off)\n"
    "  --volume N       loudness of the sound, 0 to 100 (default 100)\n"
    "  --pad-player N   the ship the first game pad flies, 1 or 2 (default 1); the second\n"
    "                   pad flies the other\n"
    "  --keys MOVES     move game keys onto other keys by where they sit, as 1=a,3=d,2=s,4=w\n"
    "                   (game keys 1 3 2 4 and 7 9 8 0; keys a to z, 0 to 9, kp0 to kp9,\n"
    "                   left, right, up, down, minus, equals, comma, period, slash,\n"
    "                   semicolon, apostrophe, ...); each still enters the game as its game key\n"
    "  --no-settings    read no settings file and keep none: the defaults and the command line\n"
    "\n"
    "The window reads its settings from $XDG_CONFIG_HOME/rymdduell/settings (by default\n"
    "~/.config/rymdduell/settings): one \"NAME VALUE\" a line, as --NAME VALUE (keys, scale,\n"
    "fullscreen yes|no, mute yes|no, volume, present, pad-player, level); the command line\n"
    "wins for its run. M, F11, F2's keys and the zoom the window is resized to are kept\n"
    "there, and the first --volume, --level or --pad-player when the file has none.\n"
    "\n"
    "Headless options:\n"
    "  --script FILE    keys, one a line as \"TICK KEY\"; KEY is one printable character\n"
    "                   or the word space; blank lines and lines starting with # are skipped;\n"
    "                   or a recording, played with its own clock and pace\n"
    "  --frames N       stop once N frames have been played\n"
    "  --ticks N        stop as tick N begins (default 10000000)\n"
    "  --fps N          ticks a second of the virtual clock, 10 to 240 (default 60)\n"
    "  --clock SECONDS  time of day at tick 0, 0 to 86399.999 (default 43200)\n"
    "  --gif FILE.gif   write an animated clip of the run\n"
    "  --gif-from TICK  start the clip at this tick (default 0)\n"
    "  --wav FILE.wav   write the run's sound, the same samples every time\n"
    "\n"
    "Both:\n"
    "  --record FILE    record the game's keys, clock and pace, to replay it exactly\n"
    "  --computer WHO   the computer flies ship 1, ship 2 or both (a demonstration, which\n"
    "                   also closes the title and every box after two seconds)\n"
    "  --level LEVEL    how well it flies: easy, normal (the default), hard, or auto (starts\n"
    "                   at normal and after each point moves to keep the score close)\n"
    "  --screenshot F   write the final picture as a 640 x 480 PNG\n"
    "  --state F        write the final game state as JSON\n"
    "\n"
    "Online, in a window or headless:\n"
    "  --host PORT      wait for the other player on UDP port PORT (0: any free port, which\n"
    "                   is printed) and fly ship 1\n"
    "  --join HOST:PORT join the game hosted there and fly ship 2 (with --room: the relay)\n"
    "  --room [CODE]    through the relay: alone, a new room, its code printed, ship 1;\n"
    "                   with a relay's code (8 letters), that room and ship 2\n"
    "  --relay PORT     run a relay until SIGINT or SIGTERM; no other option goes with it\n"
    "  --input-delay D  ticks between a key and the tick it joins, 1 to 30, or auto (the\n"
    "                   default: from the round trip)\n"
    "  A script or the computer gives only this side's ship's keys (and space and q).\n"
    "\n"
    "Exit status: 0 the game or run ended, 1 an output could not be written or no display,\n"
    "2 bad options or a bad script; online also 3 the other side was not reached, refused\n"
    "the game, fell silent or the link was lost (or the relay refused the room), 4 the two\n"
    "games went different ways.\n";

namespace {

// Reads the whole text as a number or gives nothing. std::from_chars skips no spaces and takes no
// plus sign, so " 5" and "+5" fail, and so does an empty text. T must hold both limits.
template <typename T>
std::optional<T> wholeNumber(const std::string& text, T lowest, T highest) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Three ways to fail: ec is set when there are no digits or the number overflows T, ptr stops
    // short of end when something follows the digits ("2x" stops at the x), and the limits, both
    // allowed themselves, shut out the rest.
    if (ec != std::errc() || ptr != end || value < lowest || value > highest) return std::nullopt;
    return value;
}

// Where an option means something. One that means nothing in the mode chosen is refused
// rather than ignored, so nobody believes a clip was written or a window scaled.
enum class Where { window, headless, both };

// One row serves three readers: spelledForCli asks whether a value may follow, parseOptions
// registers the option with CLI11 from it, and misplaced checks it against the mode.
struct OptionRow {
    const char* name;
    bool takesValue;
    Where where;
};

// An option that takes a value needs a row here and a branch in applyValue. With the row alone, a
// value that is not empty would run off the end of applyValue and be accepted without setting
// anything.
constexpr OptionRow optionRows[] = {
    {"--headless", false, Where::both},    {"--fullscreen", false, Where::window},
    {"--stats", false, Where::window},     {"--mute", false, Where::window},
    {"--scale", true, Where::window},      {"--present", true, Where::window},
    {"--volume", true, Where::window},     {"--pad-player", true, Where::window},
    {"--replay", true, Where::window},     {"--script", true, Where::headless},
    {"--frames", true, Where::headless},   {"--ticks", true, Where::headless},
    {"--clock", true, Where::headless},    {"--gif", true, Where::headless},
    {"--gif-from", true, Where::headless}, {"--wav", true, Where::headless},
    {"--fps", true, Where::both},          {"--screenshot", true, Where::both},
    {"--state", true, Where::both},        {"--record", true, Where::both},
    {"--computer", true, Where::both},     {"--level", true, Where::both},
    {"--keys", true, Where::window},       {"--no-settings", false, Where::window},
    {"--host", true, Where::both},         {"--join", true, Where::both},
    {"--input-delay", true, Where::both},  {"--room", true, Where::both},
    {"--relay", true, Where::both},
};

// Matches the full name, dashes included, so "--vol" does not find "--volume". The pointer leads
// into the static table and stays valid for the whole run.
const OptionRow* rowNamed(const std::string& name) {
    for (const OptionRow& row : optionRows) {
        if (name == row.name) return &row;
    }
    // Callers rely on null for words that are no option of the table, among them --help and
    // --version.
    return nullptr;
}

// Options that only mean something beside another, or nothing beside it.
struct PartnerRule {
    // The rule is looked at only when this option was given; the partner alone never sets it off.
    const char* option;
    const char* partner;
    bool needsPartner;  // else it refuses the partner
    const char* message;
};

// A pair that must not meet needs one row only, since the rule can fail only when both are given,
// whichever stands first on the line. These rules bind the command line alone: applySettings does
// not consult them, so a level in the settings file needs no --computer.
constexpr PartnerRule partnerRules[] = {
    {"--level", "--computer", true, "--level works only with --computer"},
    {"--gif-from", "--gif", true, "--gif-from works only with --gif"},
    {"--replay", "--computer", false,
     "--computer does not work with --replay: the recording holds the computer's keys already"},
    {"--host", "--join", false,
     "--host and --join do not go together: one side hosts, the other joins"},
    {"--replay", "--host", false, "--host does not work with --replay: a recording plays alone"},
    {"--replay", "--join", false, "--join does not work with --replay: a recording plays alone"},
    {"--room", "--join", true, "--room works only with --join HOST:PORT, the relay's address"},
};

// Two spellings CLI11 reads its own way: "--name=" it takes as no value, and so takes the next
// word instead; "--flag=value" it takes as setting the flag to that value. Here the first is
// an empty value, which each option then judges, and the second a mistake.
std::variant<std::vector<std::string>, std::string> spelledForCli(
    const std::vector<std::string>& args) {
    std::vector<std::string> words;
    // Counts by index because --room has to look at the word after it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --room alone asks for a new room: its code is the one value an option may leave out.
        if (arg == "--room" && (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0)) {
            // The empty word stands in as the value, or CLI11 would take the next option for the
            // code. "--room --join h:7000" becomes "--room", "", "--join", "h:7000".
            words.push_back(arg);
            words.emplace_back();
            continue;
        }
        // Only a word that starts with two dashes and has a known name before its first "=" gets a
        // row. The value in "--keys 1=a,3=d" has equals signs too, but no dashes in front, so it
        // passes through untouched.
        const auto eq = arg.find('=');
        const OptionRow* row = arg.rfind("--", 0) == 0 && eq != std::string::npos
                                   ? rowNamed(arg.substr(0, eq))
                                   : nullptr;
        // "--mute=no" ends here with "--mute takes no value".
        if (row && !row->takesValue) return std::string(row->name) + " takes no value";
        // The "=" is the last character, so "--gif=" becomes "--gif" and an empty word. applyValue
        // then refuses it for want of a file name, while "--room=" comes out the same as --room
        // alone.
        if (row && eq + 1 == arg.size()) {
            words.push_back(row->name);
            words.emplace_back();
        } else {
            // "--scale=2" stays one word, and so does an unknown "--name=", which parseOptions
            // reports later.
            words.push_back(arg);
        }
    }
    return words;
}

// Holds what cannot go into Options while the line is still being read: --level may come before
// --computer, and --input-delay or --room before the --join it belongs to. parseOptions joins them
// once all values are in.
struct Chosen {
    std::optional<std::string> computer;
    // Stands when --computer comes without --level.
    Level level = Level::normal;
    std::optional<NetPlay> net;
    std::optional<std::optional<int>> inputDelay;  // given: a number, or auto
    std::optional<std::string> room;               // given: a code, or "" for a new room
};

// "HOST:PORT", the port after the last colon.
std::optional<NetPlay> joinAddress(const std::string& text) {
    // Searching from the right leaves earlier colons to the host: "::1:7000" gives host "::1" and
    // port 7000. A colon in first place would mean an empty host and is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    // Port 0 is refused here though --host takes it, because there it asks for any free port and
    // nobody can join that. "host:" fails as well, its port being an empty text.
    const auto port = wholeNumber<int>(text.substr(colon + 1), 1, 65535);
    if (!port) return std::nullopt;
    NetPlay net;
    net.hosting = false;
    net.host = text.substr(0, colon);
    net.port = static_cast<std::uint16_t>(*port);
    return net;
}

// Turns one option's value into its setting; an error names the option and quotes the value.
std::optional<std::string> applyValue(const std::string& name, const std::string& text,
                                      Options& options, Chosen& chosen) {
    // Whether the run is headless is not known yet, as --headless may still follow. Options that
    // mean something in both modes are therefore written to both halves of Options, here and in
    // the branches below.
    if (name == "--fps") {
        const auto fps = parseFps(text);
        if (!fps) return "--fps must be a whole number from 10 to 240, not " + quotedInput(text);
        options.window.fps = *fps;
        options.headless.fps = *fps;
    } else if (name == "--scale") {
        const auto scale = wholeNumber<int>(text, 1, 16);
        if (!scale) return "--scale must be a whole number from 1 to 16, not " + quotedInput(text);
        options.window.scale = scale;
    } else if (name == "--volume") {
        const auto volume = wholeNumber<int>(text, 0, 100);
        if (!volume)
            return "--volume must be a whole number from 0 to 100, not " + quotedInput(text);
        options.window.volume = *volume;
    } else if (name == "--pad-player") {
        if (text != "1" && text != "2")
            return "--pad-player must be 1 or 2, not " + quotedInput(text);
        // The check above leaves only "1" and "2", so anything that is not "2" is "1".
        options.window.padPlayer = text == "2" ? 2 : 1;
    } else if (name == "--present") {
        if (text == "auto") {
            options.window.present = PresentWay::automatic;
        } else if (text == "renderer") {
            options.window.present = PresentWay::renderer;
        } else if (text == "surface") {
            options.window.present = PresentWay::surface;
        } else {
            return "--present must be auto, renderer or surface, not " + quotedInput(text);
        }
    } else if (name == "--frames" || name == "--ticks" || name == "--gif-from") {
        // The upper limit is half of the 64-bit range, so two such numbers can be added without
        // overflow.
        const auto n = wholeNumber<std::int64_t>(text, 0, INT64_MAX / 2);
        if (!n) return name + " must be a whole number of at least 0, not " + quotedInput(text);
        if (name == "--frames") options.headless.limits.frames = *n;
        if (name == "--ticks") options.headless.limits.ticks = *n;
        if (name == "--gif-from") options.headless.gifFrom = *n;
    } else if (name == "--computer") {
        if (text != "1" && text != "2" && text != "both")
            return "--computer must be 1, 2 or both, not " + quotedInput(text);
        // Stays text until the end of parseOptions, where it is compared with the number of the
        // ship this side flies.
        chosen.computer = text;
    } else if (name == "--keys") {
        // Parsing starts from a default KeyBindings, not from options.window.keys, so one list of
        // moves replaces another instead of adding to it. The error comes back without the
        // option's name, which is put in front here.
        auto keys = KeyBindings::parse(text, KeyBindings());
        if (const auto* error = std::get_if<std::string>(&keys)) return "--keys: " + *error;
        options.window.keys = std::get<KeyBindings>(keys);
    } else if (name == "--level") {
        const auto named = levelNamed(text);
        if (!named) return "--level must be easy, normal, hard or auto, not " + quotedInput(text);
        // Only noted here. The level reaches a ship in parseOptions, through --computer, or in
        // applySetting, for a ship the computer already flies.
        chosen.level = *named;
    } else if (name == "--host") {
        const auto port = wholeNumber<int>(text, 0, 65535);
        if (!port)
            return "--host must be a UDP port, 0 to 65535 (0: any free one), not " +
                   quotedInput(text);
        // --host and --join both write chosen.net, so the later one wins for the moment. That does
        // no harm, since partnerRules refuses the pair before the value is used.
        chosen.net = NetPlay{};
        chosen.net->port = static_cast<std::uint16_t>(*port);
    } else if (name == "--join") {
        chosen.net = joinAddress(text);
        if (!chosen.net)
            return "--join must be HOST:PORT, a port from 1 to 65535, not " + quotedInput(text);
    } else if (name == "--input-delay") {
        if (text == "auto") {
            // emplace fills the outer optional and leaves the inner one empty, which means auto.
            // Assigning std::nullopt would empty the outer one, and the option would look as if it
            // had never been given.
            chosen.inputDelay.emplace(std::nullopt);
        } else {
            const auto delay = wholeNumber<int>(text, 1, 30);
            if (!delay)
                return "--input-delay must be auto or a whole number from 1 to 30, not " +
                       quotedInput(text);
            chosen.inputDelay.emplace(*delay);
        }
    } else if (name == "--clock") {
        const auto clock = parseClock(text);
        if (!clock)
            return "--clock must be seconds since midnight, 0 to below 86400, not " +
                   quotedInput(text);
        options.headless.clock = *clock;
    } else if (name == "--room") {
        // Empty is a real value here, a new room, so this branch has to stand before the general
        // test for empty text further down.
        if (text.empty()) {
            chosen.room = "";
        } else {
            // Keeps the code in the form normalRoomCode returns, not as it was typed.
            chosen.room = net::normalRoomCode(text);
            if (!chosen.room)
                return "--room must be a room's code, 8 letters as the relay gave them, not " +
                       quotedInput(text);
        }
    } else if (name == "--relay") {
        const auto port = wholeNumber<int>(text, 0, 65535);
        if (!port)
            return "--relay must be a UDP port, 0 to 65535 (0: any free one), not " +
                   quotedInput(text);
        // The range check above makes the narrowing exact: 65535 is the largest value of 16 bits.
        options.relayPort = static_cast<std::uint16_t>(*port);
    } else if (text.empty()) {
        // The branches after this one take file names, so a single test refuses an empty one for
        // all of them. An option for which empty text means something must be handled above this
        // point.
        return name + " needs a file name";
    } else if (name == "--script") {
        options.headless.script = text;
    } else if (name == "--gif") {
        options.headless.gif = text;
    } else if (name == "--wav") {
        options.headless.wav = text;
    } else if (name == "--replay") {
        options.window.replay = text;
    } else if (name == "--screenshot") {
        options.headless.screenshot = options.window.screenshot = text;
    } else if (name == "--state") {
        options.headless.state = options.window.state = text;
    } else if (name == "--record") {
        options.headless.record = options.window.record = text;
    }
    return std::nullopt;
}

// An option in a mode where it means nothing.
std::optional<std::string> misplaced(const OptionRow& row, bool headless) {
    // The two options with a message of their own are tested before the general rule for their
    // kind, which would otherwise catch them first: --script is a headless row and --replay a
    // window row.
    const std::string name = row.name;
    if (!headless && name == "--script")
        return "--script works only with --headless; a recording is watched with --replay";
    if (!headless && row.where == Where::headless) return name + " works only with --headless";
    if (headless && name == "--replay")
        return "--replay is the window's; headless, --script plays a recording";
    if (headless && row.where == Where::window) return name + " does not work with --headless";
    return std::nullopt;
}

}  // namespace

std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    const auto spelled = spelledForCli(args);
    if (const auto* error = std::get_if<std::string>(&spelled)) return *error;
    // A reference into spelled, which therefore has to live as long as the parsing and its error
    // handling below.
    const auto& words = std::get<std::vector<std::string>>(spelled);

    // CLI11 reads the words: names, values, "--name=value"; what they mean, and the messages,
    // are ours. Every option keeps all its values, so one given twice can be refused by name.
    CLI::App app;
    // Unknown words are collected instead of thrown, so the message about them can be our own. It
    // also lets --help win over an unknown option beside it.
    app.allow_extras();
    app.set_help_flag("-h,--help");
    for (const OptionRow& row : optionRows) {
        // No variable is bound to the option. CLI11 keeps the value as text, and applyValue turns
        // it into a number or a name later.
        CLI::Option* option = row.takesValue ? app.add_option(row.name) : app.add_flag(row.name);
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    // Not in optionRows, so it is asked for by its own pointer after the parse.
    const CLI::Option* version = app.add_flag("--version");

    Options options;
    try {
        // CLI11 takes a vector of words last first, hence the reverse iterators. In the usual
        // order the line would be read backwards.
        app.parse(std::vector<std::string>(words.rbegin(), words.rend()));
    } catch (const CLI::CallForHelp&) {
        options.mode = Options::Mode::help;
        return options;
    } catch (const CLI::ArgumentMismatch& mismatch) {
        // A value is taken from the next word whatever it is, so only the last can lack one.
        const OptionRow* last = words.empty() ? nullptr : rowNamed(words.back());
        // With "--fps 30 --scale" the last word is --scale, whose row takes a value, so the
        // message names it. In other cases CLI11's own text is passed on.
        if (last && last->takesValue) return std::string(last->name) + " needs a value";
        return mismatch.what();
    } catch (const CLI::ParseError& error) {
        return error.what();
    }
    // Comes before values are judged, so "--version --scale 99" still prints the version.
    if (version->count() > 0) {
        options.mode = Options::Mode::version;
        return options;
    }
    if (const auto unknown = app.remaining(); !unknown.empty())
        return "unknown option " + quotedInput(unknown.front());

    // In the order given, so the first mistake on the line is the one named.
    Chosen chosen;
    // Does two jobs: it catches an option given twice, and afterwards it answers whether an option
    // was given at all, wherever it stood on the line.
    std::set<std::string> seen;
    std::vector<const OptionRow*> given;
    // An option given twice comes up twice in this order, and its second turn finds the name
    // already in seen.
    for (const CLI::Option* option : app.parse_order()) {
        const OptionRow* row = rowNamed(option->get_name());
        if (!row) continue;
        if (!seen.insert(row->name).second)
            return std::string(row->name) + " is given more than once";
        given.push_back(row);
        if (row->takesValue) {
            // Only an option's first turn gets this far, so the front result is the value that
            // belongs to it.
            const std::string& value = option->results().front();
            if (auto error = applyValue(row->name, value, options, chosen)) return *error;
            // The three are also kept as raw text without dashes, "--volume 80" as the pair
            // "volume" and "80", which is how the settings file spells them.
            const std::string name = row->name;
            if (name == "--volume" || name == "--level" || name == "--pad-player")
                options.window.firstChoices.emplace_back(name.substr(2), value);
        }
    }
    // Waits until the loop is done because the relay's partners may come later on the line. seen
    // holds --relay itself, so a size above 1 means company.
    if (seen.count("--relay") > 0) {
        if (seen.size() > 1)
            return std::string("--relay runs a relay and nothing else: it takes no other option");
        options.mode = Options::Mode::relay;
        return options;
    }
    // From here on the whole line is known. Flags carry no value, so being in seen is all there is
    // to read.
    const bool headless = seen.count("--headless") > 0;
    options.window.fullscreen = seen.count("--fullscreen") > 0;
    options.window.stats = seen.count("--stats") > 0;
    options.window.mute = seen.count("--mute") > 0;
    options.settings = seen.count("--no-settings") == 0;
    // applySettings looks names up here to leave the command line's choices alone, so it has to be
    // filled before the settings file is read.
    options.given = seen;
    // A second pass, since a partner or --headless may stand after the option that needs it:
    // "--level hard --computer 2" is as good as the other way round.
    for (const OptionRow* row : given) {
        if (auto error = misplaced(*row, headless)) return *error;
        for (const PartnerRule& rule : partnerRules) {
            // The rule is broken when the partner's presence differs from what is wanted. --level
            // alone gives false against true, and --host beside --join gives true against false;
            // both end in the message.
            if (row->name == std::string(rule.option) &&
                (seen.count(rule.partner) > 0) != rule.needsPartner)
                return std::string(rule.message);
        }
        // The side that rules the game (the host, or the first in a relay's room) gives the
        // clock; a side joining a game or a room with its code does not.
        if (row->name == std::string("--join") && seen.count("--clock") > 0 &&
            !(chosen.room && chosen.room->empty())) {
            return std::string(chosen.room ? "--clock does not work with --room CODE: the clock "
                                             "of the first in the room rules the game"
                                           : "--clock does not work with --join: the host's "
                                             "clock rules the game");
        }
    }
    // Not a row in partnerRules because either of two partners will do, and a rule there can name
    // only one.
    if (chosen.inputDelay && !chosen.net)
        return std::string("--input-delay works only with --host or --join");
    // Has to come before seat() is asked: joining with a new room means ship 1, joining with a
    // code means ship 2. The partner rules have already made sure that a room comes with --join.
    if (chosen.net && chosen.room) chosen.net->room = chosen.room;
    if (chosen.net) {
        // The computer may fly only this side's ship. For a plain --join that is ship 2, so
        // "--computer 2" passes while "1" and "both" are refused.
        const std::string own = std::to_string(chosen.net->seat());
        if (chosen.computer && *chosen.computer != own)
            return "--computer " + *chosen.computer + " does not work with " +
                   (chosen.net->hosting ? "--host"
                    : chosen.net->room
                        ? (chosen.net->room->empty() ? "--room alone" : "--room CODE")
                        : "--join") +
                   ": this side flies ship " + own + " only";
        // Taken over only when the option was given, and then as a whole: a number, or empty for
        // auto.
        if (chosen.inputDelay) chosen.net->inputDelay = *chosen.inputDelay;
        options.headless.net = options.window.net = chosen.net;
    }
    if (chosen.computer) {
        ComputerPlay play;
        // seats[0] is ship 1 and seats[1] ship 2. Each test asks for "not the other one", so
        // "both" passes the two of them, while "1" fills only the first and leaves the second
        // empty.
        if (*chosen.computer != "2") play.seats[0] = chosen.level;
        if (*chosen.computer != "1") play.seats[1] = chosen.level;
        options.headless.computer = options.window.computer = play;
    }
    options.mode = headless ? Options::Mode::headless : Options::Mode::window;
    return options;
}

namespace {

// What the settings file may hold: the window's options that say how a person likes to play.
constexpr const char* settingNames[] = {"keys",   "scale",   "fullscreen", "mute",
                                        "volume", "present", "pad-player", "level"};

// The file has to spell out what a flag says by being there, so that it can also say no. Only
// these two exact lower-case words count.
std::optional<bool> yesOrNo(const std::string& value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

// One line of the file onto the options; an error says what is wrong with it.
std::optional<std::string> applySetting(Options& options, const std::string& name,
                                        const std::string& value) {
    // Handled before applyValue, which has no branch for flags and would accept "--mute" with any
    // text without setting it.
    if (name == "fullscreen" || name == "mute") {
        const auto on = yesOrNo(value);
        if (!on) return name + " must be yes or no, not " + quotedInput(value);
        (name == "mute" ? options.window.mute : options.window.fullscreen) = *on;
        return std::nullopt;
    }
    // A throwaway. Of the names in settingNames only level leaves anything in it, and that is
    // picked up just below.
    Chosen chosen;
    if (auto error = applyValue("--" + name, value, options, chosen)) return error;
    if (name == "level") {
        // The level the computer flies at whenever it is asked to fly.
        for (auto& seat : options.window.computer.seats) {
            // An empty seat stays empty, so a level in the file never sets the computer flying by
            // itself.
            if (seat) seat = chosen.level;
        }
    }
    return std::nullopt;
}

}  // namespace

void applySettings(Options& options, std::string_view text, const std::string& fileName,
                   std::ostream& warnings) {
    std::vector<int> damaged;
    const std::vector<SettingLine> lines = settingLines(text, damaged);
    // Damaged lines are all reported before the first good one is applied, so the warnings need
    // not follow the order of the file.
    for (const int line : damaged) {
        warnings << "rymdduell: " << fileName << ":" << line
                 << ": not a setting (NAME VALUE), passed over\n";
    }
    for (const SettingLine& line : lines) {
        // applyValue knows more names than a file may use. Without this list a line such as "host
        // 7000" would reach it instead of being passed over with a warning.
        const auto known = std::find_if(std::begin(settingNames), std::end(settingNames),
                                        [&](const char* n) { return line.name == n; });
        const std::string where = fileName + ":" + std::to_string(line.line) + ": ";
        if (known == std::end(settingNames)) {
            warnings << "rymdduell: " << where << "no setting is called " << quotedInput(line.name)
                     << ", passed over\n";
            continue;
        }
        // Skipped before the value is judged, so a bad value brings no warning when the command
        // line has overruled it.
        if (options.given.count("--" + line.name) > 0) continue;  // the command line wins
        // The setting is tried on a copy, which replaces options only when it succeeds. A refused
        // line therefore leaves options as they were, and the next line starts from there.
        Options tried = options;
        if (auto error = applySetting(tried, line.name, line.value)) {
            warnings << "rymdduell: " << where << *error << ", passed over\n";
            continue;
        }
        options = std::move(tried);
    }
}

}  // namespace rymd
