#include "platform/common/FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/common/QuotedInput.h"

namespace rymd {
namespace {

std::string lastError() {
    return std::strerror(errno);
}

// Follows the symlinks of the last component, as open() would, to the name that is really
// written. A link to a name not there yet resolves to that name, so the file is created where
// the link points rather than in its place.
std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit; a loop stops there
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) return path;
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/') {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = target;
    }
    return path;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Into the file itself: the only way to write a device, a FIFO or a terminal.
std::optional<std::string> writeInPlace(const std::string& path, std::string_view bytes,
                                        bool truncate) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
    if (fd < 0) return lastError();
    const bool written = writeAll(fd, bytes);
    const std::string error = written ? "" : lastError();
    if (::close(fd) != 0 && written) return lastError();
    if (!written) return error;
    return std::nullopt;
}

// Through a temporary file in the same directory, so the rename never crosses file systems
// and the old content stays until the new one is complete.
std::optional<std::string> replaceWhole(const std::string& path, std::string_view bytes,
                                        std::optional<mode_t> keepMode) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return lastError();
    mode_t mode = 0;
    if (keepMode) {
        mode = *keepMode;
    } else {
        // mkstemp makes the file private; a new file gets the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    std::string error = ok ? "" : lastError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = lastError();
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = lastError();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return error;
    }
    return std::nullopt;
}

// Where a path would land, as one absolute name: for outputs not created yet.
std::string landingName(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(followLinks(path), ec);
    if (ec) return path;
    const auto name = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : name.string();
}

}  // namespace

std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return lastError();
        return replaceWhole(followLinks(path), bytes, std::nullopt);
    }
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    if (!S_ISREG(info.st_mode)) return writeInPlace(path, bytes, false);

    const std::string resolved = followLinks(path);
    struct stat landing {};
    if (::stat(resolved.c_str(), &landing) != 0 || landing.st_dev != info.st_dev ||
        landing.st_ino != info.st_ino) {
        // A name that leads to the file but cannot be renamed over, such as a descriptor's
        // entry in /proc for a file since deleted: the file itself is all there is to write.
        return writeInPlace(path, bytes, true);
    }
    return replaceWhole(resolved, bytes, info.st_mode & 07777);
}

NewFile writeNewNumberedFile(const std::string& stem, const std::string& extension,
                             std::string_view bytes) {
    for (long n = 1; n < LONG_MAX; ++n) {
        const std::string name =
            n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {name, lastError()};
        }
        bool ok = writeAll(fd, bytes);
        std::string error = ok ? "" : lastError();
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = lastError();
        }
        if (!ok) {
            ::unlink(name.c_str());  // ours alone: it was created just now
            return {name, error};
        }
        return {name, std::nullopt};
    }
    return {stem + extension, "every name is taken"};
}

GrowingFile::GrowingFile(int fd, std::string temp, std::string target)
    : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {}

GrowingFile::GrowingFile(GrowingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temp_(std::move(other.temp_)),
      target_(std::move(other.target_)),
      pending_(std::move(other.pending_)),
      failed_(std::move(other.failed_)) {}

GrowingFile::~GrowingFile() {
    if (fd_ >= 0) {
        flush();
        ::close(fd_);
    }
}

std::variant<GrowingFile, std::string> GrowingFile::open(const std::string& path) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return lastError();
    if (exists && S_ISDIR(info.st_mode)) return std::string("it is a directory");
    if (exists && !S_ISREG(info.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return lastError();
        return GrowingFile(fd, "", path);
    }
    const std::string target = followLinks(path);
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return lastError();
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, exists ? info.st_mode & 07777 : 0666 & ~mask);
    return GrowingFile(fd, temp, target);
}

std::optional<std::string> GrowingFile::flush() {
    if (failed_) return failed_;  // a lost piece cannot be made up by writing what follows
    if (fd_ < 0) return std::string("the file is closed");
    if (pending_.empty()) return std::nullopt;
    if (!writeAll(fd_, pending_)) failed_ = lastError();
    pending_.clear();
    return failed_;
}

std::optional<std::string> GrowingFile::commit() {
    if (auto error = flush()) {
        if (!temp_.empty()) *error += "; what was written is in " + temp_;
        return error;
    }
    const bool synced = temp_.empty() || fsync(fd_) == 0;
    std::string error = synced ? "" : lastError();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed && synced) error = lastError();
    if (synced && closed && (temp_.empty() || std::rename(temp_.c_str(), target_.c_str()) == 0)) {
        return std::nullopt;
    }
    if (error.empty()) error = lastError();
    // What was written is worth more than a tidy folder: it stays, and the message says where.
    if (!temp_.empty()) error += "; what was written is in " + temp_;
    return error;
}

std::optional<std::string> GrowingFile::writeAt(std::uint64_t offset, std::string_view bytes) {
    if (auto error = flush()) return error;
    if (inPlace()) return std::string("a device or FIFO cannot be rewritten");
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            failed_ = lastError();
            return failed_;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return std::nullopt;
}

void GrowingFile::discard() {
    pending_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

SameFile sameFile(const std::string& a, const std::string& b) {
    struct stat infoA {};
    struct stat infoB {};
    const bool hasA = ::stat(a.c_str(), &infoA) == 0;
    const bool hasB = ::stat(b.c_str(), &infoB) == 0;
    if (hasA && hasB) {
        if (infoA.st_dev != infoB.st_dev || infoA.st_ino != infoB.st_ino) return SameFile::no;
        return S_ISCHR(infoA.st_mode) ? SameFile::bothDevice : SameFile::yes;
    }
    if (hasA || hasB) return SameFile::no;
    return landingName(a) == landingName(b) ? SameFile::yes : SameFile::no;
}

std::optional<std::string> clashingFiles(std::initializer_list<NamedFile> files) {
    for (auto a = files.begin(); a != files.end(); ++a) {
        for (auto b = a + 1; b != files.end(); ++b) {
            if (a->path && b->path && sameFile(*a->path, *b->path) == SameFile::yes) {
                return std::string(a->option) + " " + quotedInput(*a->path) + " and " + b->option +
                       " " + quotedInput(*b->path) +
                       " name the same file; give each a file of its own";
            }
        }
    }
    return std::nullopt;
}

}  // namespace rymd
