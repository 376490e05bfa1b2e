#include "platform/sdl/SdlPads.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace rymd {
namespace {

double axisValue(Sint16 raw) {
    return std::clamp(static_cast<double>(raw) / 32767.0, -1.0, 1.0);
}

}  // namespace

SdlPads::SdlPads(int firstPlayer, std::array<bool, 2> open) : seats_(firstPlayer, open) {
    // Read only by update(), so that a wait for events sleeps with pads plugged in too.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // Without game controllers the keyboard still plays: nothing to tell anyone.
    up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlPads::update() {
    if (up_) SDL_GameControllerUpdate();
}

SdlPads::~SdlPads() {
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlPads::Pad* SdlPads::find(int id) {
    const auto found =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& pad) { return pad.id == id; });
    return found == pads_.end() ? nullptr : &*found;
}

void SdlPads::added(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || find(id)) return;  // SDL tells of a pad there at the start twice
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const char* name = SDL_GameControllerName(controller);
    seats_.arrive(id, name ? name : "Handkontroll");
    pads_.push_back({id, controller, {}});
}

void SdlPads::removed(int id) {
    Pad* pad = find(id);
    if (!pad) return;
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
    seats_.leave(id);
}

bool SdlPads::handle(const SDL_Event& event, const std::function<void(char)>& press) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            added(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            break;
        default:
            return false;
    }
    const SDL_JoystickID id =
        event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
    Pad* pad = find(id);
    // Unplugged, SDL first lets go of every control, which would fly the ship straight: the
    // ship flies on as it was, so nothing after the pad has gone counts.
    if (!pad || !SDL_GameControllerGetAttached(pad->controller)) return true;
    PadControls& c = pad->controls;
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        const double value = axisValue(event.caxis.value);
        switch (event.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                c.stickX = value;
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                c.leftTrigger = value;
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                c.rightTrigger = value;
                break;
            default:
                return true;
        }
    } else {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                c.padLeft = down;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                c.padRight = down;
                break;
            case SDL_CONTROLLER_BUTTON_A:
                c.south = down;
                break;
            case SDL_CONTROLLER_BUTTON_START:
                c.start = down;
                break;
            default:
                return true;
        }
    }
    for (const char key : seats_.change(id, c)) press(key);
    return true;
}

}  // namespace rymd
