#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/common/Recording.h"

namespace rymd::bench {

// The recorded duel every game benchmark plays (bench/duel.keys), so that all figures, and
// the instruction count of bench/instructions.sh, come from the very same game.
inline KeyScript duelKeys() {
    auto loaded = loadRecording(RYMD_BENCH_KEYS);
    if (auto* error = std::get_if<ScriptError>(&loaded)) {
        throw std::runtime_error(std::string(RYMD_BENCH_KEYS) + ": " + error->message);
    }
    return std::get<Recording>(std::move(loaded)).keys;
}

}  // namespace rymd::bench
