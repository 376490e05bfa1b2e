#include "app/Options.h"

#include <charconv>
#include <set>

#include "platform/common/QuotedInput.h"
#include "platform/common/TickClock.h"

namespace rymd {

const char* const usageText =
    "Rymdduell: a space duel for two players on one keyboard.\n"
    "\n"
    "Usage:\n"
    "  rymdduell [--scale N] [--fullscreen] [--fps N] [--stats] [--present WAY]\n"
    "            [--mute] [--volume N] [--pad-player 1|2]\n"
    "            [--record FILE] [--replay FILE] [--screenshot FILE.png] [--state FILE.json]\n"
    "            [--computer 1|2|both [--level easy|normal|hard]]\n"
    "      Play in a window. Player 1 steers with 1 3 2 and fires with 4, player 2 with\n"
    "      7 9 8 and 0; the space bar continues, q quits.\n"
    "  rymdduell --headless [--script FILE] [--frames N] [--ticks N] [--fps N]\n"
    "            [--clock SECONDS] [--record FILE] [--screenshot FILE.png] [--state FILE.json]\n"
    "            [--gif FILE.gif [--gif-from TICK]] [--wav FILE.wav]\n"
    "      Play without a screen, keys from a script or a recording, for tests and automation.\n"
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
    "  --level LEVEL    how well it flies: easy, normal (the default) or hard\n"
    "  --screenshot F   write the final picture as a 640 x 480 PNG\n"
    "  --state F        write the final game state as JSON\n"
    "\n"
    "Exit status: 0 the game or run ended, 1 an output could not be written or no display,\n"
    "2 bad options or a bad script.\n";

namespace {

template <typename T>
std::optional<T> wholeNumber(const std::string& text, T lowest, T highest) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < lowest || value > highest) return std::nullopt;
    return value;
}

const std::set<std::string> headlessOnly = {"--script", "--frames",   "--ticks", "--clock",
                                            "--gif",    "--gif-from", "--wav"};
const std::set<std::string> windowOnly = {"--scale",   "--fullscreen", "--stats",  "--replay",
                                          "--present", "--mute",       "--volume", "--pad-player"};
const std::set<std::string> both = {"--fps",    "--screenshot", "--state",
                                     "--record", "--computer",   "--level"};

}  // namespace

std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options options;
    bool headless = false;
    std::vector<std::string> seen;
    std::optional<std::string> computer;
    Level level = Level::normal;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto flag = [&]() { return !value; };

        if (name == "--help" || name == "-h") {
            options.mode = Options::Mode::help;
            return options;
        }
        if (name == "--version") {
            options.mode = Options::Mode::version;
            return options;
        }
        if (name == "--headless" || name == "--fullscreen" || name == "--stats" ||
            name == "--mute") {
            if (!flag()) return name + " takes no value";
            if (name == "--headless") headless = true;
            if (name == "--fullscreen") options.window.fullscreen = true;
            if (name == "--stats") options.window.stats = true;
            if (name == "--mute") options.window.mute = true;
            seen.push_back(name);
            continue;
        }

        const bool known = headlessOnly.count(name) || windowOnly.count(name) || both.count(name);
        if (!known) return "unknown option " + quotedInput(args[i]);
        const auto text = takeValue();
        if (!text) return name + " needs a value";
        seen.push_back(name);

        if (name == "--fps") {
            const auto fps = parseFps(*text);
            if (!fps)
                return "--fps must be a whole number from 10 to 240, not " + quotedInput(*text);
            options.window.fps = *fps;
            options.headless.fps = *fps;
        } else if (name == "--scale") {
            const auto scale = wholeNumber<int>(*text, 1, 16);
            if (!scale)
                return "--scale must be a whole number from 1 to 16, not " + quotedInput(*text);
            options.window.scale = scale;
        } else if (name == "--volume") {
            const auto volume = wholeNumber<int>(*text, 0, 100);
            if (!volume)
                return "--volume must be a whole number from 0 to 100, not " + quotedInput(*text);
            options.window.volume = *volume;
        } else if (name == "--pad-player") {
            if (*text != "1" && *text != "2")
                return "--pad-player must be 1 or 2, not " + quotedInput(*text);
            options.window.padPlayer = *text == "2" ? 2 : 1;
        } else if (name == "--present") {
            if (*text == "auto") {
                options.window.present = PresentWay::automatic;
            } else if (*text == "renderer") {
                options.window.present = PresentWay::renderer;
            } else if (*text == "surface") {
                options.window.present = PresentWay::surface;
            } else {
                return "--present must be auto, renderer or surface, not " + quotedInput(*text);
            }
        } else if (name == "--frames" || name == "--ticks" || name == "--gif-from") {
            const auto n = wholeNumber<std::int64_t>(*text, 0, INT64_MAX / 2);
            if (!n)
                return name + " must be a whole number of at least 0, not " + quotedInput(*text);
            if (name == "--frames") options.headless.limits.frames = *n;
            if (name == "--ticks") options.headless.limits.ticks = *n;
            if (name == "--gif-from") options.headless.gifFrom = *n;
        } else if (name == "--computer") {
            if (*text != "1" && *text != "2" && *text != "both")
                return "--computer must be 1, 2 or both, not " + quotedInput(*text);
            computer = *text;
        } else if (name == "--level") {
            const auto named = levelNamed(*text);
            if (!named)
                return "--level must be easy, normal or hard, not " + quotedInput(*text);
            level = *named;
        } else if (name == "--clock") {
            const auto clock = parseClock(*text);
            if (!clock)
                return "--clock must be seconds since midnight, 0 to below 86400, not " +
                       quotedInput(*text);
            options.headless.clock = *clock;
        } else if (text->empty()) {
            return name + " needs a file name";
        } else if (name == "--script") {
            options.headless.script = *text;
        } else if (name == "--gif") {
            options.headless.gif = *text;
        } else if (name == "--wav") {
            options.headless.wav = *text;
        } else if (name == "--replay") {
            options.window.replay = *text;
        } else if (name == "--screenshot") {
            options.headless.screenshot = options.window.screenshot = *text;
        } else if (name == "--state") {
            options.headless.state = options.window.state = *text;
        } else if (name == "--record") {
            options.headless.record = options.window.record = *text;
        }
    }
    for (const std::string& name : seen) {
        if (!headless && name == "--script") {
            return "--script works only with --headless; a recording is watched with --replay";
        }
        if (!headless && headlessOnly.count(name)) return name + " works only with --headless";
        if (headless && name == "--replay") {
            return "--replay is the window's; headless, --script plays a recording";
        }
        if (headless && windowOnly.count(name)) return name + " does not work with --headless";
        if (!computer && name == "--level") return "--level works only with --computer";
        if (computer && name == "--replay") {
            return "--computer does not work with --replay: the recording holds the computer's "
                   "keys already";
        }
    }
    if (computer) {
        ComputerPlay play;
        if (*computer != "2") play.seats[0] = level;
        if (*computer != "1") play.seats[1] = level;
        options.headless.computer = options.window.computer = play;
    }
    options.mode = headless ? Options::Mode::headless : Options::Mode::window;
    return options;
}

}  // namespace rymd
