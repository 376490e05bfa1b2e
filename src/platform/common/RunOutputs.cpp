/*
 * Turns the results of loading, checking and writing files into "rymdduell: ..." lines on the
 * caller's stream. The functions that load or open hand back the value, or nothing once the
 * message is out, and the check of outputs hands back a bool; none of them sets an exit status.
 * After the run, OutputReport passes each result through written(), which prints a failure and
 * raises the status to 1, where it stays.
 */
#include "platform/common/RunOutputs.h"

#include <utility>
#include <variant>

#include "platform/common/FileOutput.h"
#include "platform/common/PngImage.h"

namespace rymd {

std::optional<Recording> loadRecordingOrSay(const std::string& path, std::ostream& errors) {
    auto loaded = loadRecording(path);
    if (const auto* error = std::get_if<ScriptError>(&loaded)) {
        errors << "rymdduell: " << path;
        if (error->line > 0) errors << ":" << error->line;
        errors << ": " << error->message << "\n";
        return std::nullopt;
    }
    return std::get<Recording>(std::move(loaded));
}

bool outputsWritableOrSay(std::initializer_list<NamedFile> outputs, std::ostream& errors) {
    bool writable = true;
    // The loop goes on after a failure, so one start names every output that cannot be written.
    for (const auto& output : outputs) {
        if (!output.path) continue;
        if (const auto error = checkOutput(*output.path)) {
            errors << "rymdduell: cannot write " << *output.path << ": " << *error << "\n";
            writable = false;
        }
    }
    return writable;
}

std::optional<RecordingFile> openRecordingOrSay(const std::string& path, double clock, int fps,
                                                std::ostream& errors) {
    auto opened = RecordingFile::open(path, clock, fps);
    if (const auto* error = std::get_if<std::string>(&opened)) {
        errors << "rymdduell: cannot write " << path << ": " << *error << "\n";
        return std::nullopt;
    }
    return std::get<RecordingFile>(std::move(opened));
}

void OutputReport::written(const std::string& path, const std::optional<std::string>& error) {
    if (!error) return;
    errors_ << "rymdduell: cannot write " << path << ": " << *error << "\n";
    status_ = 1;
}

void OutputReport::endState(const std::optional<std::string>& path, const RunSummary& run,
                            const GameState& game) {
    if (path) written(*path, writeFileWhole(*path, stateJson(run, game)));
}

void OutputReport::screenshot(const std::optional<std::string>& path, const Framebuffer& picture) {
    if (!path) return;
    const auto png = pngOf(picture);
    // A picture that could not be encoded is reported like a failed write, so it too sets status
    // 1.
    written(*path, png ? writeFileWhole(*path, *png) : std::optional<std::string>("out of memory"));
}

}  // namespace rymd
