#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rymd {

// What every front end writes goes through here, so a symlink, a device or a FIFO named as an
// output is treated the same way whichever option or key named it.

// Writes a file whole or not at all, each kind of file as it must be:
// - A regular file of one name, or one not there yet, is written through a temporary file
//   beside the file the path resolves to and renamed into place, so a symlink keeps pointing
//   where it did and its target gets the new bytes, and a replaced file keeps its permissions,
//   its owner and its group (root rewriting someone's file leaves it theirs).
// - One of this process's own open descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N, or a link to one) is written through that descriptor at the offset it
//   stands at, appending where it appends, as `echo` would: a shell's `>> log.txt` keeps what
//   the log held, and what a script printed before us stays. It is never truncated nor
//   renamed over, whatever the file behind it.
// - A device, a FIFO, a terminal is written in place: never unlinked nor renamed over.
// - A regular file with other hard links, or one whose owner a replacement could not keep (a
//   user rewriting a group's file) or in a folder we may not add to, is written in place, so
//   every name sees the new bytes and the owner stays. The trade-off: room for the new length
//   is taken first, so a full disk leaves the old bytes untouched, and the bytes then go over
//   the old ones and the file is cut to their length, so a crash or a reader in the middle of
//   that sees new bytes followed by old ones. The rename is the one way to be whole or not at
//   all, and it cannot keep the other names nor another's ownership.
// A file nobody may write (no write bit, as after chmod 444) is refused with "Permission
// denied", root included, though the kernel would let root write it; a folder is refused too.
// Returns a message on failure, a failed write to a device included.
std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes);

// Whether an output could be written, as far as can be known without writing it: a folder
// that is not there or takes no new files, a read-only file, a descriptor not open for
// writing. Nothing is created, opened or changed, so a run can be refused before it starts
// rather than after it. Gives the message, or nothing.
std::optional<std::string> checkOutput(const std::string& path);

struct NewFile {
    std::string name;                  // the name the file got
    std::optional<std::string> error;  // why it could not be written; no file is left then
};

// Writes a file that did not exist before under the first free name of stem + extension,
// stem-2 + extension, stem-3 + extension and so on, created exclusively so that nothing is
// ever overwritten, however many names are taken already.
NewFile writeNewNumberedFile(const std::string& stem, const std::string& extension,
                             std::string_view bytes);

// A file written bit by bit over a long run, such as a recording: what has been flushed is on
// the disk, so a crash loses only what came after, and the file takes its name only once it is
// complete. Where it lands follows writeFileWhole: beside the file the path resolves to,
// renamed into place by commit() (or, for a file written in place, copied into it then); a
// descriptor, a device or a FIFO is written in place from the start.
class GrowingFile {
  public:
    // The file is opened at once, so an output that cannot be written is known before a run.
    static std::variant<GrowingFile, std::string> open(const std::string& path);

    GrowingFile(GrowingFile&& other) noexcept;
    GrowingFile& operator=(GrowingFile&&) = delete;
    GrowingFile(const GrowingFile&) = delete;
    ~GrowingFile();  // without commit(), the temporary file stays for what it holds

    // Kept in memory until the next flush.
    void append(std::string_view bytes) { pending_ += bytes; }
    std::optional<std::string> flush();
    // Flushes, syncs and gives the file its name.
    std::optional<std::string> commit();

    // A device or FIFO, written in place: what went out cannot be taken back or rewritten.
    bool inPlace() const { return temp_.empty(); }
    // Rewrites bytes already written, such as sizes known only at the end: flushes first.
    // Only a file written through a temporary one can; in place it fails.
    std::optional<std::string> writeAt(std::uint64_t offset, std::string_view bytes);
    // Gives the file up: the temporary file goes, and nothing takes the name.
    void discard();

  private:
    GrowingFile(int fd, std::string temp, std::string target, bool overwrite);

    int fd_ = -1;
    std::string temp_;    // empty when written in place
    std::string target_;  // the name the file gets
    bool overwrite_;      // the file's own bytes are written over at commit() rather than renamed
    std::string pending_;
    std::optional<std::string> failed_;  // the first write that failed
};

// How two paths relate as files: an existing file reached by both, a file not there yet that
// both would create, or two different files.
enum class SameFile { no, yes, shared };
// shared: the same character device (a terminal, /dev/null), or the same descriptor of ours
// (/dev/stdout twice), which two outputs can share without either losing anything: the second
// is written after the first.
SameFile sameFile(const std::string& a, const std::string& b);

// The files a command line names, each with its option, such as {"--state", path}.
struct NamedFile {
    const char* option;
    const std::optional<std::string>& path;
};

// Refuses, before anything runs, files that would overwrite each other: an output naming the
// script or another output. Gives the message naming both options, or nothing.
std::optional<std::string> clashingFiles(std::initializer_list<NamedFile> files);

}  // namespace rymd
