#include <gtest/gtest.h>

#include "platform/sdl/PresentChoice.h"

namespace rymd {
namespace {

TEST(PresentChoice, TellsRenderersThatDrawOnTheProcessor) {
    struct Case {
        const char* renderer;
        const char* gl;
        bool processor;
    };
    const Case cases[] = {
        {"software", "", true},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "llvmpipe (LLVM 11.0.1, 128 bits)", true},
        {"opengl", "softpipe", true},
        {"opengl", "Software Rasterizer", true},
        {"opengl", "Mesa DRI Intel(R) Software Rasterizer", true},
        {"opengl", "SWR (LLVM 8.0, AVX2)", true},
        {"opengl", "Gallium 0.4 on SWR", true},
        // GPUs, and renderers that only a GPU drives.
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
        {"opengles2", "Mali-G52", false},
        {"opengl", "virgl", false},
        {"opengl", "ANSWRX 9000", false},  // the letters inside a longer word name nothing
        {"opengl", "", false},             // no name to go by: as today, the renderer
        {"direct3d11", "", false},
        {"metal", "", false},
        // A software rasteriser's name means nothing beside a renderer that is not OpenGL.
        {"direct3d", "llvmpipe", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawsOnProcessor(c.renderer, c.gl), c.processor) << c.renderer << ": " << c.gl;
    }
}

}  // namespace
}  // namespace rymd
