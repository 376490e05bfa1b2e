#include "platform/sdl/PresentChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rymd {

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    const auto at =
        std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    return at != text.end();
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// "SWR" only as a word of its own: as letters inside a longer name it names nothing.
bool namesSwr(std::string_view text) {
    for (std::size_t at = text.find("SWR"); at != std::string_view::npos;
         at = text.find("SWR", at + 1)) {
        const bool startsWord = at == 0 || !isLetter(text[at - 1]);
        const bool endsWord = at + 3 == text.size() || !isLetter(text[at + 3]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

bool drawsOnProcessor(std::string_view rendererName, std::string_view glRenderer) {
    if (rendererName == "software") return true;
    if (rendererName.substr(0, 6) != "opengl") return false;  // opengl, opengles2
    // Mesa's llvmpipe and softpipe, its older "Software Rasterizer", and OpenSWR.
    return containsIgnoringCase(glRenderer, "llvmpipe") ||
           containsIgnoringCase(glRenderer, "softpipe") ||
           containsIgnoringCase(glRenderer, "software rasterizer") || namesSwr(glRenderer);
}

}  // namespace rymd
