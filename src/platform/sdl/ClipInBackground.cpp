/*
 * Runs replayClip and the saving of its result on a worker thread. start() launches it, and
 * finished(), asked now and then, joins it and hands over the outcome.
 */
#include "platform/sdl/ClipInBackground.h"

#include "platform/common/FileOutput.h"

namespace rymd {

ClipInBackground::~ClipInBackground() {
    // Destroying a thread that is still joinable would end the program.
    if (worker_.joinable()) worker_.join();
}

bool ClipInBackground::start(ClipRequest request, std::string stem) {
    // busy() holds until finished() has joined the worker, so a clip that is done must be
    // collected before the next can start.
    if (busy()) return false;
    done_ = false;
    worker_ = std::thread([this, request = std::move(request), stem = std::move(stem)] {
        const ClipResult clip = replayClip(request);
        if (clip.gif) {
            const NewFile saved = writeNewNumberedFile(stem, ".gif", *clip.gif);
            outcome_ = {saved.name, saved.error};
        } else {
            outcome_ = {stem + ".gif", clip.error};
        }
        done_ = true;
    });
    return true;
}

std::optional<ClipInBackground::Outcome> ClipInBackground::finished() {
    if (!worker_.joinable() || !done_) return std::nullopt;
    worker_.join();
    return outcome_;
}

}  // namespace rymd
