#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

#include "state/GameState.h"
#include "platform/common/FileOutput.h"
#include "platform/common/Recording.h"
#include "platform/common/RecordingFile.h"
#include "platform/common/StateJson.h"
#include "machine/Framebuffer.h"

namespace rymd {

// What a front end's run says about the files it reads and writes, the same way in every
// front end: each message on `errors`, and the exit status they come to.

// A key script or recording named on the command line; nothing, after a message naming the
// file and line, when it cannot be played (status 2).
std::optional<Recording> loadRecordingOrSay(const std::string& path, std::ostream& errors);

// The outputs a run is to write, each checked before the run starts (a folder not there, a
// read-only file, a descriptor not open for writing), so a long run is not played for
// nothing: each that cannot be written said, and false once any cannot (status 1).
bool outputsWritableOrSay(std::initializer_list<NamedFile> outputs, std::ostream& errors);

// A recording to write as the run goes; nothing, after a message, when it cannot be opened
// (status 1), which is known before the run starts.
std::optional<RecordingFile> openRecordingOrSay(const std::string& path, double clock, int fps,
                                                std::ostream& errors);

// The outputs of a finished run: each failure said, and status 1 once any has failed.
class OutputReport {
  public:
    explicit OutputReport(std::ostream& errors) : errors_(errors) {}

    void written(const std::string& path, const std::optional<std::string>& error);

    // The end state and the last picture, with the meaning headless gives them.
    void endState(const std::optional<std::string>& path, const RunSummary& run,
                  const GameState& game);
    void screenshot(const std::optional<std::string>& path, const Framebuffer& picture);

    int status() const { return status_; }

  private:
    std::ostream& errors_;
    int status_ = 0;
};

}  // namespace rymd
