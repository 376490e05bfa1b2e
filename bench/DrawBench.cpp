// One frame's drawing (its draw strings, text cells and circles) through our pen and
// rasteriser, against the same lines, rectangles and points through SDL's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "BenchKeys.h"
#include "FrameDrawing.h"
#include "ReplayPlatform.h"
#include "game/GameLoop.h"
#include "screen/Raster.h"
#include "screen/Renderer.h"

namespace rymd::bench {
namespace {

// A game of the recorded duel, played until both missiles are in flight, so that the frame
// drawn holds every kind of shape a frame can hold.
struct MidGame {
    // The order of these members matters: screen is built from platform and random, so both must
    // be declared, and thereby constructed, before it.
    ReplayPlatform platform{duelKeys()};
    MixingRandom random;
    Screen screen{platform, random};
    std::unique_ptr<GameState> game = std::make_unique<GameState>();

    MidGame() {
        startUp(*game, screen);
        // The limit turns a recording that never gets there into an error instead of an endless
        // loop.
        for (int frame = 0; frame < 100'000; ++frame) {
            playFrame(*game, screen);
            // Frames 0 to 200 are played whatever they hold, so the earliest frame that can be
            // chosen is 201. The ships in use are numbers 1 and 2.
            if (frame > 200 && game->ships[1].missileLive == yes &&
                game->ships[2].missileLive == yes) {
                return;
            }
        }
        throw std::runtime_error("the duel never had both missiles in flight");
    }
};

// Shapes are drawn in list order, so a later one covers an earlier one. Rectangles and points are
// written straight into the pixels without clipping and must lie inside the framebuffer.
void drawShapesOurWay(const std::vector<Shape>& shapes, Framebuffer& fb) {
    for (const Shape& s : shapes) {
        if (const auto* l = std::get_if<Line>(&s.form)) {
            drawLine(fb, l->x0, l->y0, l->x1, l->y1, s.colour);
        } else if (const auto* r = std::get_if<Rect>(&s.form)) {
            // The far edges are left out: x 10 with w 3 fills columns 10, 11 and 12.
            for (int y = r->y; y < r->y + r->h; ++y) {
                for (int x = r->x; x < r->x + r->w; ++x)
                    fb.pixels[y * Framebuffer::width + x] = s.colour;
            }
        } else {
            const auto& xy = std::get<Points>(s.form).xy;
            // xy is a flat list of x and y in turn, so its length must be even.
            for (std::size_t i = 0; i < xy.size(); i += 2) {
                fb.pixels[xy[i + 1] * Framebuffer::width + xy[i]] = s.colour;
            }
        }
    }
}

// The frame both benchmarks draw, checked once: replaying the recorded calls must set exactly
// renderFrame's pixels, and the plain shapes found in them must set exactly the same again.
struct CheckedFrame {
    // Each of these three members is built from the one before, so their order must stay.
    MidGame mid;
    std::vector<ScreenCall> calls = frameDrawing(*mid.game);
    std::vector<Shape> shapes = shapesOf(calls);

    CheckedFrame() {
        // Holds what the earlier frames left on the screen. Each of the three drawings starts from
        // it, or the comparisons would mean nothing.
        const Framebuffer before = mid.screen.framebuffer();
        // renderFrame gets a copy, so the game in mid stays at the chosen frame.
        GameState copy = *mid.game;
        renderFrame(copy, mid.screen);
        const Framebuffer rendered = mid.screen.framebuffer();
        mid.screen.framebuffer() = before;
        replay(calls, mid.screen);
        if (mid.screen.framebuffer().pixels != rendered.pixels) {
            throw std::logic_error("the recorded calls do not draw what renderFrame draws");
        }
        auto shaped = std::make_unique<Framebuffer>(before);
        drawShapesOurWay(shapes, *shaped);
        if (shaped->pixels != rendered.pixels) {
            throw std::logic_error("the shapes do not draw what the recorded calls draw");
        }
    }
};

// Built on the first call and then shared. Both benchmarks call it ahead of their timed loop, so
// playing the duel is not measured.
const CheckedFrame& checkedFrame() {
    static const CheckedFrame frame;
    return frame;
}

void frameDrawingOurPen(benchmark::State& state) {
    const CheckedFrame& frame = checkedFrame();
    ReplayPlatform platform{{}};
    MixingRandom random;
    Screen screen(platform, random);
    // The frame is shared and const, so this benchmark draws on a screen of its own, starting from
    // the finished picture.
    screen.framebuffer() = frame.mid.screen.framebuffer();
    for (auto _ : state) {
        replay(frame.calls, screen);
        benchmark::DoNotOptimize(screen.framebuffer().pixels.data());
    }
    state.counters["shapes"] = static_cast<double>(frame.shapes.size());
}
BENCHMARK(frameDrawingOurPen);

void frameDrawingSdl(benchmark::State& state) {
    const CheckedFrame& frame = checkedFrame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, Framebuffer::width, Framebuffer::height, 32, SDL_PIXELFORMAT_XRGB8888);
    // A failed surface leaves the renderer null as well, so the one test below covers both.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        for (const Shape& s : frame.shapes) {
            const Rgb c = palette[s.colour];
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            if (const auto* l = std::get_if<Line>(&s.form)) {
                SDL_RenderDrawLine(renderer, l->x0, l->y0, l->x1, l->y1);
            } else if (const auto* r = std::get_if<Rect>(&s.form)) {
                const SDL_Rect rect{r->x, r->y, r->w, r->h};
                SDL_RenderFillRect(renderer, &rect);
            } else {
                const auto& xy = std::get<Points>(s.form).xy;
                // The cast reads each x and y pair as one SDL_Point, which is two ints, so the
                // count is half the length of the list.
                SDL_RenderDrawPoints(renderer, reinterpret_cast<const SDL_Point*>(xy.data()),
                                     static_cast<int>(xy.size() / 2));
            }
        }
        // SDL may queue draw calls. The flush brings them onto the surface within the iteration
        // being timed.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    // The renderer draws on the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(frameDrawingSdl);

}  // namespace
}  // namespace rymd::bench
