#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rymd {

// The window's settings, kept between runs in a small text file a person may edit too:
//
//   # Rymdduell's settings: one "NAME VALUE" a line, as the command line's --NAME VALUE.
//   keys 1=a,3=d,2=s,4=w
//   scale 2
//   mute yes
//
// Blank lines and lines starting with # are kept as they are and mean nothing.

// $XDG_CONFIG_HOME/rymdduell/settings, else $HOME/.config/rymdduell/settings; nothing when
// neither is set (or either is set but empty or relative, which the standard says to ignore).
std::optional<std::string> settingsPath(const char* xdgConfigHome, const char* home);

struct SettingLine {
    int line;  // from 1
    std::string name, value;
};
// The file's settings in order. A line that is no "NAME VALUE" goes into `damaged` instead.
std::vector<SettingLine> settingLines(std::string_view text, std::vector<int>& damaged);

// The text with NAME's line set to VALUE: the first line of that name changed, any further
// ones dropped, or one line added at the end; every other line, comments and all, as it was.
// An empty VALUE drops NAME's lines: the default stands.
// An empty text begins with the line saying what the file is.
std::string withSetting(std::string_view text, const std::string& name, const std::string& value);

// What one run in the window leaves in the file. What the player changed in the game (M, F11,
// the zoom the window was left at) is written, over any line of its name. What the command
// line chose is for that run only, except where the file holds no line of its name yet: the
// first choice of a setting the game has no control for (volume, level, pad-player) is kept.
struct RunChanges {
    std::vector<std::pair<std::string, std::string>> changed;  // NAME, VALUE
    std::vector<std::pair<std::string, std::string>> chosen;   // NAME, VALUE
};
// The text as the run leaves it; the same text when there is nothing to keep.
std::string withRunChanges(std::string_view text, const RunChanges& run);

// The file's text; nothing when there is no file; a message when one cannot be read.
std::variant<std::optional<std::string>, std::string> readSettingsFile(const std::string& path);
// Writes the file whole (its folder made if need be); a message when it cannot be.
std::optional<std::string> writeSettingsFile(const std::string& path, std::string_view text);

}  // namespace rymd
