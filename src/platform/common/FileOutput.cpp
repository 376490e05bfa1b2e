#include "platform/common/FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/common/OutputTarget.h"
#include "platform/common/QuotedInput.h"

namespace rymd {
namespace {

// Into the file itself: the only way to write a device, a FIFO or a terminal.
std::optional<std::string> writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return lastError();
    const bool written = writeAll(fd, bytes);
    const std::string error = written ? "" : lastError();
    if (::close(fd) != 0 && written) return lastError();
    if (!written) return error;
    return std::nullopt;
}

// Through one of our own descriptors, after whatever our own streams still hold for it, so
// the bytes land where the descriptor stands.
std::optional<std::string> writeToDescriptor(int fd, std::string_view bytes) {
    std::fflush(nullptr);
    if (!writeAll(fd, bytes)) return lastError();
    return std::nullopt;
}

enum class Kept { yes, notPermitted, failed };

// A replacement gets the permissions, owner and group of the file it replaces, so root
// rewriting someone's file leaves it theirs; a new file gets the usual permissions. The owner
// goes first, as changing it clears the set-id bits the mode then gives back.
Kept keepOwnerAndMode(int fd, const std::optional<struct stat>& existing) {
    mode_t mode = 0;
    if (existing) {
        if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            if (errno != EPERM) return Kept::failed;
            struct stat mine {};
            if (fstat(fd, &mine) != 0) return Kept::failed;
            if (mine.st_uid != existing->st_uid || mine.st_gid != existing->st_gid) {
                errno = EPERM;
                return Kept::notPermitted;
            }
        }
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = umask(0);  // mkstemp makes the file private
        umask(mask);
        mode = 0666 & ~mask;
    }
    return fchmod(fd, mode) == 0 ? Kept::yes : Kept::failed;
}

// Through a temporary file in the same directory, so the rename never crosses file systems
// and the old content stays until the new one is complete.
std::optional<std::string> replaceWhole(const std::string& path, std::string_view bytes,
                                        const std::optional<struct stat>& existing) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    // A folder we may not add to, holding a file we may write: the file itself is all there is.
    if (fd < 0 && existing && errno == EACCES) return overwriteInPlace(path, bytes);
    if (fd < 0) return lastError();
    const Kept kept = keepOwnerAndMode(fd, existing);
    if (kept == Kept::notPermitted) {
        // Renaming our file over theirs would make it ours; written in place, it stays theirs.
        ::close(fd);
        ::unlink(temp.c_str());
        return overwriteInPlace(path, bytes);
    }
    bool ok = kept == Kept::yes && writeAll(fd, bytes) && fsync(fd) == 0;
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

// The whole content of a file we hold open, read back from its start.
bool readBack(int fd, std::string& bytes) {
    char chunk[65536];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
}

}  // namespace

std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes) {
    auto found = outputTarget(path);
    if (const auto* error = std::get_if<std::string>(&found)) return *error;
    const OutputTarget& target = std::get<OutputTarget>(found);
    switch (target.kind) {
        case OutputTarget::Kind::descriptor:
            return writeToDescriptor(target.fd, bytes);
        case OutputTarget::Kind::stream:
            return writeInPlace(target.name, bytes);
        case OutputTarget::Kind::overwrite:
            return overwriteInPlace(target.name, bytes);
        case OutputTarget::Kind::replace:
            break;
    }
    return replaceWhole(target.name, bytes, target.existing);
}

std::optional<std::string> checkOutput(const std::string& path) {
    auto found = outputTarget(path);
    if (const auto* error = std::get_if<std::string>(&found)) return *error;
    const OutputTarget& target = std::get<OutputTarget>(found);
    if (target.kind != OutputTarget::Kind::replace || target.existing) return std::nullopt;
    // A file still to be made: its folder must be there and take new files.
    const std::string folder = parentFolder(target.name);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return lastError();
    if (!S_ISDIR(info.st_mode)) return std::string(std::strerror(ENOTDIR));
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return lastError();
    return std::nullopt;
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

GrowingFile::GrowingFile(int fd, std::string temp, std::string target, bool overwrite)
    : fd_(fd), temp_(std::move(temp)), target_(std::move(target)), overwrite_(overwrite) {}

GrowingFile::GrowingFile(GrowingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temp_(std::move(other.temp_)),
      target_(std::move(other.target_)),
      overwrite_(other.overwrite_),
      pending_(std::move(other.pending_)),
      failed_(std::move(other.failed_)) {}

GrowingFile::~GrowingFile() {
    if (fd_ >= 0) {
        flush();
        ::close(fd_);
    }
}

std::variant<GrowingFile, std::string> GrowingFile::open(const std::string& path) {
    auto found = outputTarget(path);
    if (const auto* error = std::get_if<std::string>(&found)) return *error;
    const OutputTarget& target = std::get<OutputTarget>(found);
    if (target.kind == OutputTarget::Kind::descriptor) {
        // A descriptor of its own, so the one we were given stays open for whoever owns it.
        std::fflush(nullptr);
        const int fd = fcntl(target.fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return lastError();
        return GrowingFile(fd, "", path, false);
    }
    if (target.kind == OutputTarget::Kind::stream) {
        const int fd = ::open(target.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return lastError();
        return GrowingFile(fd, "", path, false);
    }
    std::string temp = target.name + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return lastError();
    bool overwrite = target.kind == OutputTarget::Kind::overwrite;
    if (!overwrite) {
        const Kept kept = keepOwnerAndMode(fd, target.existing);
        if (kept == Kept::failed) {
            const std::string error = lastError();
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        overwrite = kept == Kept::notPermitted;
    }
    return GrowingFile(fd, temp, target.name, overwrite);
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
    std::optional<std::string> error = flush();
    if (!error && !temp_.empty() && fsync(fd_) != 0) error = lastError();
    std::string bytes;
    if (!error && overwrite_ && !readBack(fd_, bytes)) error = lastError();
    if (fd_ >= 0 && ::close(fd_) != 0 && !error) error = lastError();
    fd_ = -1;
    if (!error && !temp_.empty()) {
        if (overwrite_) {
            error = overwriteInPlace(target_, bytes);
            if (!error) ::unlink(temp_.c_str());
        } else if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
            error = lastError();
        }
    }
    // What was written is worth more than a tidy folder: it stays, and the message says where.
    if (error && !temp_.empty()) *error += "; what was written is in " + temp_;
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
    const auto fdA = ownDescriptor(a);
    if (fdA && fdA == ownDescriptor(b)) return SameFile::shared;
    struct stat infoA {};
    struct stat infoB {};
    const bool hasA = ::stat(a.c_str(), &infoA) == 0;
    const bool hasB = ::stat(b.c_str(), &infoB) == 0;
    if (hasA && hasB) {
        if (infoA.st_dev != infoB.st_dev || infoA.st_ino != infoB.st_ino) return SameFile::no;
        return S_ISCHR(infoA.st_mode) ? SameFile::shared : SameFile::yes;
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
