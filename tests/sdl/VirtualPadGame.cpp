// The window game, the real one, with game pads that exist only in SDL: virtual game
// controllers plugged in, moved, pressed and unplugged on a timetable, while the game runs as
// a player runs it. What reaches the game is then read from its recording. Built with the
// tests and run by .ci/window-tests.sh under Xvfb; never installed.
//
//   rymd_virtual_pads TIMETABLE [window options...]
//
// TIMETABLE: one action a line, "MS ACTION PAD [CONTROL VALUE]", MS counted from when the
// game's pads came up, never decreasing:
//   attach PAD                 a new game controller named PAD
//   axis PAD leftx|lefttrigger|righttrigger VALUE   -32768 to 32767
//   button PAD a|start|left|right 0|1               left and right: the d-pad
//   detach PAD
//   type DIGIT                 the key of that digit pressed and let go, as the keyboard's
// Actions of one MS follow each other at once: a pad pressed and a key typed at the same
// moment must join the game in the same tick. Once the last action is done, a line
// "pads done" goes to standard output.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "platform/sdl/SdlRun.h"

namespace {

struct Action {
    int ms = 0;
    std::string verb, pad, control;
    int value = 0;
};

std::vector<Action> readTimetable(const char* path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    std::vector<Action> actions;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Action a;
        words >> a.ms >> a.verb >> a.pad;
        if (a.verb == "axis" || a.verb == "button") words >> a.control >> a.value;
        if (!words && !words.eof()) throw std::runtime_error("a bad line: " + line);
        actions.push_back(a);
    }
    return actions;
}

int axisNamed(const std::string& name) {
    if (name == "leftx") return SDL_CONTROLLER_AXIS_LEFTX;
    if (name == "lefttrigger") return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    if (name == "righttrigger") return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    throw std::runtime_error("no axis " + name);
}

int buttonNamed(const std::string& name) {
    if (name == "a") return SDL_CONTROLLER_BUTTON_A;
    if (name == "start") return SDL_CONTROLLER_BUTTON_START;
    if (name == "left") return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    if (name == "right") return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    throw std::runtime_error("no button " + name);
}

// The pads, worked from a thread of their own as a person works real ones. The game's end
// stops the timetable, but an action under way as SDL shuts down would race it: the window
// tests end a game only once its timetable said "pads done".
class Pads {
  public:
    explicit Pads(std::vector<Action> actions) : actions_(std::move(actions)) {}

    void run() {
        while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            if (ended_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto start = std::chrono::steady_clock::now();
        for (const Action& a : actions_) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(a.ms));
            std::lock_guard<std::mutex> lock(mutex_);
            if (ended_) return;
            act(a);
        }
        std::cout << "pads done" << std::endl;
    }

    void gameEnded() {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }

  private:
    void act(const Action& a) {
        if (a.verb == "type") {
            type(a.pad);
            return;
        }
        if (a.verb == "attach") {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = names_.emplace(a.pad, "Virtual pad " + a.pad).first->second.c_str();
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
            if (!joystick) {
                std::cerr << "cannot attach a virtual pad: " << SDL_GetError() << "\n";
                return;
            }
            // A trigger at rest is at the bottom of its range, not in the middle.
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
            joysticks_[a.pad] = joystick;
            return;
        }
        SDL_Joystick* joystick = joysticks_[a.pad];
        if (!joystick) return;
        if (a.verb == "axis") {
            SDL_JoystickSetVirtualAxis(joystick, axisNamed(a.control),
                                       static_cast<Sint16>(a.value));
        } else if (a.verb == "button") {
            SDL_JoystickSetVirtualButton(joystick, buttonNamed(a.control),
                                         static_cast<Uint8>(a.value));
        } else if (a.verb == "detach") {
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            SDL_JoystickClose(joystick);
            joysticks_.erase(a.pad);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
            }
        }
    }

    // As SDL hands the window a key of the number row; the game reads it by where it sits.
    static void type(const std::string& digit) {
        if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') {
            std::cerr << "cannot type " << digit << ": only digits\n";
            return;
        }
        const auto code = static_cast<SDL_Scancode>(
            digit[0] == '0' ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + (digit[0] - '1'));
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = code;
            event.key.keysym.sym = SDL_GetKeyFromScancode(code);
            SDL_PushEvent(&event);
        }
    }

    std::vector<Action> actions_;
    std::map<std::string, std::string> names_;
    std::map<std::string, SDL_Joystick*> joysticks_;
    std::mutex mutex_;
    bool ended_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " TIMETABLE [window options...]\n";
        return 2;
    }
    std::vector<Action> actions;
    try {
        actions = readTimetable(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 2;
    }
    const auto parsed = rymd::parseOptions(std::vector<std::string>(argv + 2, argv + argc));
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << argv[0] << ": " << *error << "\n";
        return 2;
    }
    Pads pads(std::move(actions));
    std::thread worker([&pads] { pads.run(); });
    const int status =
        rymd::runWindow(std::get<rymd::Options>(parsed).window, std::cout, std::cerr);
    pads.gameEnded();
    worker.join();
    return status;
}
