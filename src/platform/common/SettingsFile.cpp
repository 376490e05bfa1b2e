/*
 * Reads, edits and writes a small text file of "NAME VALUE" lines. Reading and writing touch the
 * disk, while the editing functions take text and return new text, so a caller reads, edits and
 * then writes. Both the listing and the editing of settings split the text with linesOf and judge
 * each line with settingOf, so they agree on what counts as a setting.
 */
#include "platform/common/SettingsFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/common/FileOutput.h"

namespace rymd {
namespace {

constexpr const char* fileHeader =
    "# Rymdduell's settings: one \"NAME VALUE\" a line, as the command line's --NAME VALUE\n"
    "# (keys, scale, fullscreen yes|no, mute yes|no, volume, present, pad-player, level).\n"
    "# The command line wins over this file; rymdduell --no-settings reads none.\n";

// Accepts null, as getenv gives for an unset variable; an empty string fails too, since its first
// character is the terminator.
bool absolute(const char* path) {
    return path && path[0] == '/';
}

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Carriage returns count as space, so a file with CRLF line ends gives values without a trailing
// "\r".
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The line's name and value, or nothing for a comment or a blank line (ok) or a damaged one.
std::optional<SettingLine> settingOf(std::string_view raw, int number, bool& damaged) {
    damaged = false;
    const std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == '#') return std::nullopt;
    const std::size_t gap = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, gap);
    // Only the first gap splits the line, so a value may hold spaces itself: "keys 1=a, 3=d" has
    // the value "1=a, 3=d".
    const std::string_view value =
        gap == std::string_view::npos ? std::string_view() : trimmed(line.substr(gap));
    const bool printable = line.find_first_of(std::string_view("\0", 1)) == std::string_view::npos;
    // A name alone, such as "mute", is damaged, and so is a line holding a NUL byte.
    if (value.empty() || !printable) {
        damaged = true;
        return std::nullopt;
    }
    return SettingLine{number, std::string(name), std::string(value)};
}

}  // namespace

std::optional<std::string> settingsPath(const char* xdgConfigHome, const char* home) {
    if (absolute(xdgConfigHome)) return std::string(xdgConfigHome) + "/rymdduell/settings";
    if (absolute(home)) return std::string(home) + "/.config/rymdduell/settings";
    return std::nullopt;
}

std::vector<SettingLine> settingLines(std::string_view text, std::vector<int>& damaged) {
    std::vector<SettingLine> settings;
    int number = 0;
    for (const std::string_view line : linesOf(text)) {
        bool bad = false;
        // The number goes up for blank and comment lines too, so it matches what an editor shows.
        if (auto setting = settingOf(line, ++number, bad)) settings.push_back(std::move(*setting));
        if (bad) damaged.push_back(number);
    }
    return settings;
}

std::string withSetting(std::string_view text, const std::string& name, const std::string& value) {
    std::string out = text.empty() ? fileHeader : "";
    bool written = false;
    int number = 0;
    for (const std::string_view line : linesOf(text)) {
        bool bad = false;
        const auto setting = settingOf(line, ++number, bad);
        if (setting && setting->name == name) {
            if (!written && !value.empty()) out += name + " " + value + "\n";
            // Set even when an empty value wrote nothing, so that the line is not added after the
            // loop. With "scale 2" and "scale 3" in the text, setting scale to 4 leaves one "scale
            // 4" in the first one's place.
            written = true;
            continue;
        }
        // Damaged lines come through here as well and are kept. A last line without a newline
        // gains one, so an added setting starts on its own line.
        out.append(line);
        out += '\n';
    }
    if (!written && !value.empty()) out += name + " " + value + "\n";
    return out;
}

std::string withRunChanges(std::string_view text, const RunChanges& run) {
    std::string out(text);
    for (const auto& [name, value] : run.changed) out = withSetting(out, name, value);
    std::vector<int> damaged;
    // Listed after the changes are in, so a value the player changed is not overwritten by the
    // command line's choice of the same name. A damaged line does not count as held.
    const std::vector<SettingLine> held = settingLines(out, damaged);
    for (const auto& choice : run.chosen) {
        const bool kept = std::any_of(held.begin(), held.end(), [&](const SettingLine& line) {
            return line.name == choice.first;
        });
        if (!kept) out = withSetting(out, choice.first, choice.second);
    }
    return out;
}

std::variant<std::optional<std::string>, std::string> readSettingsFile(const std::string& path) {
    struct stat info {};
    // Asked before the file is opened, because opening a FIFO for reading can itself block until
    // something writes to it.
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>();
        return std::string(std::strerror(errno));
    }
    // A settings file is a few lines; anything else is not one (a folder, a device, a FIFO
    // that would never end).
    if (!S_ISREG(info.st_mode)) return std::string("not a regular file");
    if (info.st_size > 64 * 1024) return std::string("too big for a settings file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string(std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::string("cannot be read");
    // The optional matters: a bare string would land in the variant's other alternative and be
    // taken for an error message. An empty file gives an empty text, which differs from no file.
    return std::optional<std::string>(text.str());
}

std::optional<std::string> writeSettingsFile(const std::string& path, std::string_view text) {
    // The folders up to the file's, as `mkdir -p` makes them: a fresh account has no
    // ~/.config/rymdduell yet.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            return folder + ": " + std::strerror(errno);
        }
    }
    return writeFileWhole(path, text);
}

}  // namespace rymd
