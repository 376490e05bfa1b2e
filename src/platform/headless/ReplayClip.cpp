/*
 * Plays a game again from its keys through playHeadless and gathers its later pictures into a GIF.
 * The hooks feed the clip during the run, the outcome's last picture closes it, and the result
 * holds either the bytes or a reason.
 */
#include "platform/headless/ReplayClip.h"

#include "platform/common/GifClip.h"
#include "platform/headless/HeadlessRun.h"

namespace rymd {

ClipResult replayClip(const ClipRequest& request) {
    HeadlessLimits limits;
    limits.fps = request.fps;
    limits.clock = request.clock;
    limits.ticks = request.until;
    GifClip clip(request.fps);
    HeadlessHooks hooks;
    hooks.tickEnded = [&](std::int64_t tick, const Framebuffer& picture) {
        if (tick >= request.from) clip.add(tick, picture);
    };
    hooks.waitWentOn = [&](std::int64_t tick, const Framebuffer& picture) {
        if (tick >= request.from) clip.addUnchanged(tick, picture);
    };
    const HeadlessOutcome outcome = playHeadless(request.keys, limits, std::move(hooks));
    if (outcome.summary.tick >= request.from) clip.add(outcome.summary.tick, *outcome.picture);
    ClipResult result;
    result.gif = clip.finish();
    // The clip may have no error of its own, as when the run ended before request.from, so a
    // message is put in.
    if (!result.gif) result.error = clip.error().empty() ? "nothing to show" : clip.error();
    return result;
}

}  // namespace rymd
