// The key-script and recording parser on any bytes: either a clear error (a line number and
// a message) or a recording that keeps every promise the front ends rely on, and that reads
// back the same when written out again. A file read piece by piece and the web page's whole
// text must give the same answer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "platform/common/Recording.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "key script broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const auto parsed = rymd::parseRecording(in);
    const auto whole = rymd::parseRecording(std::string_view(text));
    if (const auto* error = std::get_if<rymd::ScriptError>(&parsed)) {
        require(error->line >= 0, "negative line number");
        require(!error->message.empty(), "error without a message");
        const auto* same = std::get_if<rymd::ScriptError>(&whole);
        require(same && same->line == error->line && same->message == error->message,
                "the whole text reads otherwise than the stream");
        return 0;
    }
    require(std::holds_alternative<rymd::Recording>(whole) &&
                rymd::recordingText(std::get<rymd::Recording>(whole)) ==
                    rymd::recordingText(std::get<rymd::Recording>(parsed)),
            "the whole text reads otherwise than the stream");
    const rymd::Recording& recording = std::get<rymd::Recording>(parsed);
    const rymd::KeyScript& script = recording.keys;
    std::int64_t last = 0;
    for (const rymd::ScriptKey& k : script) {
        require(k.tick >= last, "ticks decrease");
        last = k.tick;
        const auto c = static_cast<unsigned char>(k.key);
        require(c == ' ' || (c >= 33 && c <= 126), "key not printable");
    }
    require(!recording.end || *recording.end >= last, "the end comes before a key");
    require(!recording.fps || (*recording.fps >= 10 && *recording.fps <= 240), "fps out of range");
    require(!recording.clock || (*recording.clock >= 0 && *recording.clock < 86400),
            "clock out of range");
    std::istringstream again(rymd::recordingText(recording));
    const auto reparsed = rymd::parseRecording(again);
    require(std::holds_alternative<rymd::Recording>(reparsed),
            "a written recording reads as an error");
    const rymd::Recording& back = std::get<rymd::Recording>(reparsed);
    require(back.version == recording.version && back.clock == recording.clock &&
                back.fps == recording.fps && back.end == recording.end,
            "a written recording reads back with another header or end");
    const rymd::KeyScript& copy = back.keys;
    require(copy.size() == script.size(), "a written script reads back with other keys");
    for (std::size_t i = 0; i < copy.size(); ++i) {
        require(copy[i].tick == script[i].tick && copy[i].key == script[i].key,
                "a written script reads back with other keys");
    }
    return 0;
}
