#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rymd {

// Where an output named on a command line really goes, worked out before a byte is written, so
// the whole file, the growing file and the check before a run all agree on it.
struct OutputTarget {
    enum class Kind {
        // One of this process's own open descriptors (/dev/stdout, /dev/fd/3): written at the
        // offset it stands at, appending where it was opened to append, as a shell's own
        // redirection would. Never truncated, never renamed over.
        descriptor,
        // A device, a FIFO or a terminal: opened and written, never replaced.
        stream,
        // A regular file of a single name, or one not there yet: a temporary file beside it is
        // renamed over it.
        replace,
        // A regular file that a rename would part from its other names (a hard link), or whose
        // owner a replacement could not keep: its own bytes are written over.
        overwrite,
    };
    Kind kind = Kind::replace;
    int fd = -1;                          // descriptor
    std::string name;                     // what is opened, created or renamed over
    std::optional<struct stat> existing;  // replace: the file there now, if any
};

std::variant<OutputTarget, std::string> outputTarget(const std::string& path);

// The descriptor of this process a path reaches through /proc, such as 1 for /dev/stdout or a
// link to it, or nothing. Told apart before the links are followed, since following them leads
// to the file behind the descriptor, and replacing that file would drop what the descriptor's
// owner wrote before us.
std::optional<int> ownDescriptor(const std::string& path);

// The folder a name is in, as a path: "." for a bare name.
std::string parentFolder(const std::string& path);

// Follows the symlinks of the last component, as open() would, to the name really written.
std::string followLinks(std::string path);

std::string lastError();
bool writeAll(int fd, std::string_view bytes);

// Writes a regular file's own bytes: room for the new length is taken first where the file
// system can promise it, so a full disk leaves the old bytes as they were; then the bytes go
// over the old ones and the file is cut to their length.
std::optional<std::string> overwriteInPlace(const std::string& name, std::string_view bytes);

}  // namespace rymd
