#include "platform/sdl/X11WindowGuard.h"

#include <SDL.h>

#if defined(RYMD_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

namespace rymd {

namespace {

// Xlib's error handler is one per program and takes no context, so what it needs is here.
struct Watched {
    bool installed = false;
    XErrorHandler previous = nullptr;
    std::string server;  // the display's name: SDL closes its connections before we are done
    Window window = 0;
    int glxErrorBase = -1;  // GLX draws to the window too and has errors of its own
    bool gone = false;
};
Watched watched;

bool saysWindowIsGone(const XErrorEvent& error) {
    if (error.error_code == BadWindow || error.error_code == BadDrawable) return true;
    constexpr int glxBadDrawable = 2;
    constexpr int glxBadWindow = 12;
    return watched.glxErrorBase >= 0 &&
           (error.error_code == watched.glxErrorBase + glxBadDrawable ||
            error.error_code == watched.glxErrorBase + glxBadWindow);
}

// SDL talks to the server over a second connection as well (to wake a wait for events by a
// message to the window), and the answers there come in only when SDL closes it, after the
// first. An X id names the same window on every connection to one server.
bool sameServer(Display* display) {
    return !watched.server.empty() && watched.server == DisplayString(display);
}

int onXError(Display* display, XErrorEvent* error) {
    if (error->resourceid == watched.window && sameServer(display) &&
        (watched.gone || saysWindowIsGone(*error))) {
        // Once the window is gone, whatever else is said about it is said about nothing.
        watched.gone = true;
        return 0;
    }
    return watched.previous ? watched.previous(display, error) : 0;
}

// A window destroyed while unmapped (minimised) draws no errors, since nothing is drawn in it
// then; only the server's word that it was destroyed tells.
int onSdlEvent(void*, SDL_Event* event) {
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == watched.window) {
            watched.gone = true;
        }
    }
    return 0;
}

}  // namespace

X11WindowGuard::X11WindowGuard() {
    if (watched.installed) return;
    watched = Watched{};
    watched.previous = XSetErrorHandler(onXError);
    watched.installed = true;
    owner_ = true;
}

X11WindowGuard::~X11WindowGuard() {
    if (!owner_) return;
    SDL_DelEventWatch(onSdlEvent, nullptr);
    XSetErrorHandler(watched.previous);
    watched = Watched{};
}

void X11WindowGuard::watch(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!owner_ || !window || !driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;

    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(info.info.x11.display, "GLX", &opcode, &firstEvent, &firstError)) {
        watched.glxErrorBase = firstError;
    }
    watched.window = info.info.x11.window;
    watched.gone = false;
    watched.server = DisplayString(info.info.x11.display);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(onSdlEvent, nullptr);
}

bool X11WindowGuard::windowGone() const {
    return owner_ && watched.gone;
}

}  // namespace rymd

#else

// Without Xlib there are no X errors to take.
namespace rymd {

X11WindowGuard::X11WindowGuard() = default;
X11WindowGuard::~X11WindowGuard() = default;
void X11WindowGuard::watch(SDL_Window*) {}
bool X11WindowGuard::windowGone() const {
    return false;
}

}  // namespace rymd

#endif
