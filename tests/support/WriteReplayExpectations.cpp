// Writes the expectation beside each recording of the replay suite afresh, from what the
// recording gives when it is played now, and says which changed and how. The suite itself never
// writes a file, so an expectation changes only when someone runs this (scripts/update-replays.sh)
// and means it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/ReplayRun.h"

namespace fs = std::filesystem;
using namespace rymd::test;

namespace {

// Whole or not at all: a run stopped halfway leaves the old expectation.
bool writeWhole(const fs::path& path, const std::string& text) {
    const fs::path temporary = fs::path(path).concat(".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER [NAME...]\n"
                  << "writes FOLDER/NAME.expect afresh from FOLDER/NAME.rec, for every recording "
                     "in FOLDER when no NAME is given\n";
        return 2;
    }
    const fs::path folder = argv[1];
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".rec") names.push_back(entry.path().stem().string());
        }
        std::sort(names.begin(), names.end());
    }
    int status = 0;
    for (const std::string& name : names) {
        const std::string recording = (folder / (name + ".rec")).string();
        auto run = playReplay(recording);
        if (const auto* error = std::get_if<std::string>(&run)) {
            std::cerr << *error << "\n";
            status = 1;
            continue;
        }
        const ReplayExpectation& seen = std::get<ReplayRun>(run).seen;
        const fs::path path = folder / (name + ".expect");
        const std::string text = expectationText(seen, name);
        const auto old = fileText(path);
        if (old && *old == text) {
            std::cout << "unchanged  " << name << "\n";
            continue;
        }
        if (!writeWhole(path, text)) {
            std::cerr << "cannot write " << path.string() << "\n";
            status = 1;
            continue;
        }
        if (!old) {
            std::cout << "new        " << name << "\n";
            continue;
        }
        std::cout << "changed    " << name << "\n";
        const auto before = parseExpectation(*old);
        if (const auto* expected = std::get_if<ReplayExpectation>(&before)) {
            std::cout << replayDifferences(
                *expected, seen, replayCommands(recording, RYMD_GAME_PROGRAM, RYMD_SOURCE_DIR),
                "was");
        }
    }
    return status;
}
