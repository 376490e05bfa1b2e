/*
 * Builds the end state as JSON text, and writes text or a screenshot to a file. Both writers take
 * the same path: openTempBeside makes the temporary file, the writer fills and flushes it, and
 * finish either renames it into place or removes it. finish closes the stream whatever happened,
 * so a writer must call it exactly once and not touch the stream afterwards.
 */
#include "platform/headless/Outputs.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rymd {
namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string field(const char* name, long long value) {
    return std::string("\"") + name + "\": " + std::to_string(value);
}

// A temporary file in the target's own directory, so the final rename never crosses file
// systems. Returns the open file and its name, or an error.
struct TempFile {
    std::FILE* file = nullptr;
    std::string name;
    std::string error;
};

TempFile openTempBeside(const std::string& path) {
    std::string pattern = path + ".tmp-XXXXXX";
    // mkstemp replaces the X's in place, so from here on pattern holds the real name of the file.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return {nullptr, {}, std::strerror(errno)};
    // mkstemp makes the file private; the finished file gets the usual permissions.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old one is put back at once.
    umask(mask);
    // With a mask of 022 the file gets 0644.
    fchmod(fd, 0666 & ~mask);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        // Kept before close and remove, either of which may change errno.
        const std::string error = std::strerror(errno);
        close(fd);
        std::remove(pattern.c_str());
        return {nullptr, {}, error};
    }
    return {file, pattern, {}};
}

std::optional<std::string> finish(TempFile& temp, const std::string& path, bool written) {
    // Closing can write out the last buffered bytes, so a failure here counts as a failed write.
    const bool closed = std::fclose(temp.file) == 0;
    if (!written || !closed) {
        const std::string error = std::strerror(errno);
        std::remove(temp.name.c_str());
        // When the write itself failed, errno may have changed since, so a fixed text is returned
        // in its place.
        return written ? error : "writing failed";
    }
    // On POSIX the rename replaces an existing file in one step, so a reader finds either the old
    // file or the new one, whole.
    if (std::rename(temp.name.c_str(), path.c_str()) != 0) {
        const std::string error = std::strerror(errno);
        std::remove(temp.name.c_str());
        return error;
    }
    return std::nullopt;
}

}  // namespace

std::string stateJson(const RunSummary& summary, const GameState& game) {
    std::string j = "{\"end\": " + jsonString(summary.end) + ", " +
                    field("frames", summary.frames) + ", " + field("tick", summary.tick) + ",\n";
    // Players and items are counted from 1 here and in the loops below; element 0 of these arrays
    // is not written.
    j += " \"scores\": [" + std::to_string(static_cast<long long>(game.scores[1])) + ", " +
         std::to_string(static_cast<long long>(game.scores[2])) + "],\n";
    j += " \"ships\": [";
    for (int p = 1; p <= 2; ++p) {
        const Ship& s = game.ships[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", s.heading) + ", " +
             field("y", s.y) + ", " + field("x", s.x) + ", " + field("missileLive", s.missileLive) +
             ", " + field("turn", s.turn) + ", " + field("tinted", s.tinted) + "}";
    }
    j += "],\n \"missiles\": [";
    for (int p = 1; p <= 2; ++p) {
        const Missile& m = game.missiles[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", m.heading) + ", " +
             field("y", m.y) + ", " + field("x", m.x) + ", " + field("speed", m.speed) + ", " +
             field("homing", m.homing) + "}";
    }
    j += "],\n \"items\": [";
    for (int k = 1; k <= 3; ++k) {
        const BonusItem& b = game.items[k];
        j += std::string(k == 1 ? "" : ", ") + "{" + field("x", b.x) + ", " + field("y", b.y) +
             ", " + field("active", b.active) + "}";
    }
    j += "],\n \"prevShipPose\": [";
    for (int p = 1; p <= 2; ++p) {
        const ShipPose& s = game.prevShipPose[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", s.heading) + ", " +
             field("x", s.x) + ", " + field("y", s.y) + "}";
    }
    j += "],\n \"prevMissilePose\": [";
    for (int p = 1; p <= 2; ++p) {
        const MissilePose& m = game.prevMissilePose[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", m.heading) + ", " +
             field("y", m.y) + ", " + field("x", m.x) + "}";
    }
    // The key may be a quote, a backslash or a control character, so it is escaped like other
    // text.
    j += "],\n \"polledKey\": " + jsonString(game.polledKey) + "}\n";
    return j;
}

std::optional<std::string> writeFileAtomically(const std::string& path, const std::string& bytes) {
    TempFile temp = openTempBeside(path);
    if (!temp.file) return temp.error;
    // fwrite may only fill the stream's buffer; the flush brings out an error such as a full disk
    // while it can still be reported. Empty input passes, 0 being equal to 0, and makes an empty
    // file.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), temp.file) == bytes.size() &&
                         std::fflush(temp.file) == 0;
    return finish(temp, path, written);
}

std::optional<std::string> writeScreenshotPng(const std::string& path, const Framebuffer& picture) {
    std::vector<png_byte> rgb(static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height *
                              3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The mask keeps the index within 0 to 15, so a pixel of 0x13 takes colour 3. Pixel 2
        // fills bytes 6, 7 and 8 of the RGB rows.
        const Rgb colour = palette[picture.pixels[i] & 15];
        rgb[3 * i] = colour.r;
        rgb[3 * i + 1] = colour.g;
        rgb[3 * i + 2] = colour.b;
    }
    TempFile temp = openTempBeside(path);
    if (!temp.file) return temp.error;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = Framebuffer::width;
    image.height = Framebuffer::height;
    image.format = PNG_FORMAT_RGB;
    // The first 0 asks for no conversion to 8 bits, as the samples already are; the second lets
    // libpng take the rows as packed without gaps. RGB needs no colour map, hence the null.
    const bool written =
        png_image_write_to_stdio(&image, temp.file, 0, rgb.data(), 0, nullptr) != 0 &&
        std::fflush(temp.file) == 0;
    png_image_free(&image);
    return finish(temp, path, written);
}

}  // namespace rymd
