#include "platform/common/RecordingFile.h"

#include "platform/common/Recording.h"

namespace rymd {

std::variant<RecordingFile, std::string> RecordingFile::open(const std::string& path, double clock,
                                                             int fps) {
    auto opened = GrowingFile::open(path);
    if (auto* error = std::get_if<std::string>(&opened)) return *error;
    RecordingFile recording(std::get<GrowingFile>(std::move(opened)), fps);
    recording.file_.append(recordingHeader(clock, fps));
    // Killed before its first second, the run is known to have played nothing.
    recording.file_.append(recordingReachedLine(0));
    if (auto error = recording.file_.flush()) return *error;
    return recording;
}

void RecordingFile::keyJoined(std::int64_t tick, char key) {
    file_.append(recordingKeyLine(tick, key));
}

void RecordingFile::tickEnded(std::int64_t tick) {
    if (tick - lastFlush_ < fps_) return;
    lastFlush_ = tick;
    // Every key of this tick is in; should the run be killed, its replay stops before the next.
    file_.append(recordingReachedLine(tick + 1));
    // A failed flush is kept, and reported by finish().
    file_.flush();
}

std::optional<std::string> RecordingFile::finish(std::int64_t end) {
    if (finished_) return std::nullopt;
    finished_ = true;
    file_.append(recordingEndLine(end));
    return file_.commit();
}

}  // namespace rymd
