#include "platform/common/OutputTarget.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace rymd {
namespace {

std::string canonicalFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The number a descriptor's entry in /proc is named by, written as /proc writes it.
std::optional<int> descriptorNumber(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty() || last.size() > 9 || (last.size() > 1 && last.front() == '0')) {
        return std::nullopt;
    }
    for (const char c : last) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::stoi(last);
}

// The kernel's own check for the user we run as, and the mode bits besides: root passes the
// kernel's check for any file, yet a file that nobody may write was made read-only on purpose,
// and we leave it as the owner meant, whoever runs us.
bool mayWrite(const std::string& path, const struct stat& info) {
    if ((info.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Where a link's target is, read as the kernel reads it: a relative one from the link's folder.
std::string linkTarget(const std::string& link, std::string target) {
    const std::size_t slash = link.rfind('/');
    if (target.front() == '/' || slash == std::string::npos) return target;
    return link.substr(0, slash + 1) + target;
}

}  // namespace

std::string lastError() {
    return std::strerror(errno);
}

std::string parentFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit; a loop stops there
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) return path;
        target.resize(static_cast<std::size_t>(length));
        // A link to a name not there yet resolves to that name, so the file is created where
        // the link points rather than in its place.
        path = linkTarget(path, target);
    }
    return path;
}

std::optional<int> ownDescriptor(const std::string& path) {
    // Through the links /proc itself makes, so /proc/self/fd, /dev/fd and /proc/<our pid>/fd
    // are all known for what they are, in a container's own /proc too.
    const std::string ours = canonicalFolder("/proc/self/fd");
    if (ours.empty()) return std::nullopt;
    const std::string thread = canonicalFolder("/proc/thread-self/fd");
    std::string name = path;
    for (int hops = 0; hops < 40; ++hops) {
        if (const auto number = descriptorNumber(name)) {
            const std::string folder = canonicalFolder(parentFolder(name));
            if (!folder.empty() && (folder == ours || folder == thread)) return number;
        }
        struct stat info {};
        if (lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(name.c_str(), target.data(), target.size());
        if (length <= 0) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        name = linkTarget(name, target);
    }
    return std::nullopt;
}

std::variant<OutputTarget, std::string> outputTarget(const std::string& path) {
    OutputTarget target;
    if (const auto fd = ownDescriptor(path)) {
        const int flags = fcntl(*fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return std::string(std::strerror(EBADF));
        target.kind = OutputTarget::Kind::descriptor;
        target.fd = *fd;
        target.name = path;
        return target;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return lastError();
        target.name = followLinks(path);
        return target;
    }
    if (S_ISDIR(info.st_mode)) return std::string("it is a directory");
    if (!mayWrite(path, info)) return lastError();
    if (!S_ISREG(info.st_mode)) {
        target.kind = OutputTarget::Kind::stream;
        target.name = path;
        return target;
    }
    const std::string resolved = followLinks(path);
    struct stat landing {};
    if (::stat(resolved.c_str(), &landing) != 0 || landing.st_dev != info.st_dev ||
        landing.st_ino != info.st_ino) {
        // A name that leads to the file but cannot be renamed over, such as another process's
        // descriptor in /proc for a file since deleted: the file itself is all there is.
        target.kind = OutputTarget::Kind::overwrite;
        target.name = path;
    } else if (info.st_nlink > 1) {
        target.kind = OutputTarget::Kind::overwrite;
        target.name = resolved;
    } else {
        target.name = resolved;
        target.existing = info;
    }
    return target;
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

std::optional<std::string> overwriteInPlace(const std::string& name, std::string_view bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return lastError();
    const auto length = static_cast<off_t>(bytes.size());
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    std::string error = ok ? "" : lastError();
    if (ok && length > info.st_size && fallocate(fd, 0, info.st_size, length - info.st_size) != 0) {
        // Only a promise of no room is an answer; a file system that makes no promises at all
        // is written as any other.
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
            ok = false;
            error = lastError();
            (void)ftruncate(fd, info.st_size);  // what was taken is given back
        }
    }
    if (ok && !(writeAll(fd, bytes) && ftruncate(fd, length) == 0 && fsync(fd) == 0)) {
        ok = false;
        error = lastError();
    }
    if (::close(fd) != 0 && ok) return lastError();
    if (!ok) return error;
    return std::nullopt;
}

}  // namespace rymd
