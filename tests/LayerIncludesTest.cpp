// Every include points down: a folder of src/ may include its own files and those of the
// layers below it, never one beside it or above it. The folder list is the layer list, and this
// keeps it so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace rymd {
namespace {

namespace fs = std::filesystem;

// Bottom to top. Layers of one rank stand side by side and know nothing of each other.
const std::map<std::string, int> layerRanks = {
    {"machine", 0},          // the boundary: Platform, the picture, sound cues, how a run ends
    {"screen", 1},           // the screen services over the picture
    {"sound", 1},            // the synthesizer, beside the screen
    {"state", 2},            // the game's records, its shapes and how a bout starts
    {"combat", 3},           // the rules of ships, missiles, hits and boxes
    {"game", 4},             // the renderer and the loop that runs it all
    {"pilot", 5},            // the computer, playing the game through its own rules
    {"net", 5},              // online play's packets and sessions, knowing nothing of the game
    {"icons", 5},            // the game's icon, drawn by its pen (packaging/icons)
    {"platform/common", 6},  // what every front end shares
    {"platform/headless", 7},
    {"platform/web", 7},
    {"platform/sdl", 8},  // the window replays its clips with the headless machinery
};

// The layer a path inside src/ (or an include written from it) belongs to.
std::optional<std::string> layerOf(const std::string& path) {
    for (const auto& [layer, rank] : layerRanks) {
        if (path.rfind(layer + "/", 0) == 0) return layer;
    }
    return std::nullopt;
}

TEST(LayerIncludes, EveryIncludePointsDown) {
    const fs::path source = fs::path(RYMD_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<std::string> upward;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !(name.ends_with(".h") || name.ends_with(".cpp"))) {
            continue;
        }
        const std::string relative = fs::relative(entry.path(), source).generic_string();
        const auto from = layerOf(relative);
        ASSERT_TRUE(from) << "src/" << relative << " is in no layer: give its folder a rank";
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[1];
            const auto to = layerOf(target);
            const std::string where = "src/" + relative + ":" + std::to_string(number) + " ";
            if (!to) {
                upward.push_back(where + "includes \"" + target + "\", in no layer");
            } else if (*to != *from && layerRanks.at(*to) >= layerRanks.at(*from)) {
                upward.push_back(where + "(" + *from + ") includes \"" + target + "\" (" + *to +
                                 ")");
            }
        }
    }
    EXPECT_GT(files, 0) << "no sources found under " << source;
    for (const std::string& fault : upward) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace rymd
