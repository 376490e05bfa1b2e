// The headless key-script parser on any bytes: either a clear error (a line number and a
// message) or a script that keeps every promise the headless front end relies on, and that
// reads back the same when written out again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

#include "platform/headless/KeyScript.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "key script broken: %s\n", what);
    std::abort();
}

std::string written(const rymd::KeyScript& script) {
    std::string text;
    for (const rymd::ScriptKey& k : script) {
        text += std::to_string(k.tick) + " " +
                (k.key == ' ' ? std::string("space") : std::string(1, k.key)) + "\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto parsed = rymd::parseKeyScript(in);
    if (const auto* error = std::get_if<rymd::ScriptError>(&parsed)) {
        require(error->line >= 0, "negative line number");
        require(!error->message.empty(), "error without a message");
        return 0;
    }
    const auto& script = std::get<rymd::KeyScript>(parsed);
    std::int64_t last = 0;
    for (const rymd::ScriptKey& k : script) {
        require(k.tick >= last, "ticks decrease");
        last = k.tick;
        const auto c = static_cast<unsigned char>(k.key);
        require(c == ' ' || (c >= 33 && c <= 126), "key not printable");
    }
    std::istringstream again(written(script));
    const auto reparsed = rymd::parseKeyScript(again);
    require(std::holds_alternative<rymd::KeyScript>(reparsed),
            "a written script reads as an error");
    const auto& copy = std::get<rymd::KeyScript>(reparsed);
    require(copy.size() == script.size(), "a written script reads back with other keys");
    for (std::size_t i = 0; i < copy.size(); ++i) {
        require(copy[i].tick == script[i].tick && copy[i].key == script[i].key,
                "a written script reads back with other keys");
    }
    return 0;
}
