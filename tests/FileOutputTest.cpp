/*
 * Checks output to files by what is left behind: the bytes, the kind of node, its mode and owner,
 * and the names in the folder. The fixture supplies helpers to list that folder, make device
 * nodes, read through a descriptor and act as another user. Many tests loop over a table of two
 * writers, so that writing at one go and writing in growing pieces are held to the same rules. A
 * writer returns an empty optional for success and an error text for failure, and checkOutput
 * answers in the same form.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "platform/common/FileOutput.h"
#include "platform/common/OutputTarget.h"
#include "support/TempFolder.h"

namespace rymd {
namespace {

namespace fs = std::filesystem;

// Everything these tests write, link or make a node of lives in a folder of their own.
class FileOutputTest : public test::TempFolderTest {
  protected:
    // The names in the folder, to see that no temporary file is left behind.
    std::set<std::string> names() const {
        // A set is ordered by name, so it compares equal to the expected one whatever order the
        // folder is read in.
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

    // A node of the given memory device (1, minor) in the folder, as root may make one; nothing
    // when the machine does not allow it, and the test that needs it is skipped.
    std::optional<std::string> deviceNode(const std::string& name, unsigned minor) const {
        const std::string node = path(name);
        // Making a device node takes a privilege that ordinary users and many containers lack, so
        // a failure here means "not possible on this machine" and not a failed test.
        if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return std::nullopt;
        const int fd = ::open(node.c_str(), O_WRONLY);  // a nodev mount refuses to open it
        if (fd < 0) return std::nullopt;
        ::close(fd);
        return node;
    }

    // Follows symlinks and reports the file they lead to; tests that must see the node under the
    // name itself call lstat instead. When stat fails the test is marked as failed and the zeroed
    // record is returned.
    struct stat statOf(const std::string& file) const {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        return info;
    }

    // What a descriptor's file holds, read by its name in /proc, which works for a deleted one.
    static std::string readDescriptor(int fd) {
        // Opening the name in /proc gives a new open file that starts at offset 0, so the whole
        // content is read although the descriptor itself is write-only and stands further on.
        return read("/proc/self/fd/" + std::to_string(fd));
    }

    // Runs `work` in a child process as another user, for what only the kernel's check for an
    // ordinary user shows; false when it failed or could not run. Only root can do it.
    static bool asUser(uid_t uid, gid_t gid, const std::function<bool()>& work) {
        // The child has user ids of its own, so giving up root there leaves the test process as
        // root. Only the exit status comes back.
        const pid_t child = fork();
        if (child == 0) {
            // The order is fixed: after setuid has given up root, setgroups and setgid would be
            // refused. Dropping the extra groups matters too, since one of root's groups could
            // otherwise grant access that uid and gid alone do not. `work` runs only when all
            // three calls succeeded.
            const bool ok =
                setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 && work();
            // _exit ends the child without running exit handlers or flushing the stream buffers it
            // copied from the parent, so nothing is printed twice and the child never goes on into
            // the remaining tests.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        // A failed fork gives -1 and stops before waitpid, which would take -1 to mean any child.
        // A child killed by a signal has not exited normally and counts as false too.
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }
};

// Writes through GrowingFile as a recording does: opened, grown, committed.
std::optional<std::string> writeGrowing(const std::string& path, std::string_view bytes) {
    // The result holds either an error text or the file, so a refused path returns here before any
    // byte is appended.
    auto opened = GrowingFile::open(path);
    if (auto* error = std::get_if<std::string>(&opened)) return *error;
    auto& file = std::get<GrowingFile>(opened);
    // Splitting the bytes puts a flush in the middle: 11 bytes go out as 5 and then 6. A second
    // half that did not follow on from the first would show in the content.
    file.append(bytes.substr(0, bytes.size() / 2));
    if (auto error = file.flush()) return error;
    file.append(bytes.substr(bytes.size() / 2));
    return file.commit();
}

using Writer = std::optional<std::string> (*)(const std::string&, std::string_view);
// Both ways of writing behind one signature; the name goes into the failure messages to tell which
// of them broke a rule.
const struct {
    const char* name;
    Writer write;
} writers[] = {{"whole", writeFileWhole}, {"growing", writeGrowing}};

// The mode is changed between the two writes, so the second must carry over what it finds on the
// file instead of giving it a default. The single name at the end shows that no temporary file
// remains.
TEST_F(FileOutputTest, ARegularOrNewFileIsReplacedWholeKeepingItsPermissions) {
    const std::string file = path("state.json");
    ASSERT_EQ(writeFileWhole(file, "first"), std::nullopt);
    EXPECT_EQ(read(file), "first");

    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(writeFileWhole(file, "second, longer"), std::nullopt);
    EXPECT_EQ(read(file), "second, longer");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask keeps the permission, set-id and sticky bits and drops the file type, which st_mode
    // holds as well.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), (std::set<std::string>{"state.json"}));
}

// The bytes have to land at the end of the chain while each link stays a link. Putting a new file
// in place of the link's own name would cut the link and leave its target with the old content.
TEST_F(FileOutputTest, ASymlinkKeepsPointingWhereItDidAndItsTargetGetsTheBytes) {
    fs::create_directory(path("real"));
    write(path("real/target.json"), "old");
    fs::create_symlink("real/target.json", path("link.json"));         // relative to its folder
    fs::create_symlink(path("link.json"), path("link-to-link.json"));  // a chain of two
    fs::create_symlink("real/not-yet.json", path("dangling.json"));

    const struct {
        const char* link;
        const char* target;
    } cases[] = {
        {"link.json", "real/target.json"},
        {"link-to-link.json", "real/target.json"},
        {"dangling.json", "real/not-yet.json"},
    };
    for (const auto& c : cases) {
        // Each text names its link, so bytes left by an earlier case cannot pass for those of a
        // later one with the same target.
        const std::string bytes = std::string("written through ") + c.link;
        ASSERT_EQ(writeFileWhole(path(c.link), bytes), std::nullopt) << c.link;
        EXPECT_TRUE(fs::is_symlink(path(c.link))) << c.link;
        EXPECT_EQ(read(path(c.target)), bytes) << c.link;
    }
    EXPECT_EQ(names(),
              (std::set<std::string>{"real", "link.json", "link-to-link.json", "dangling.json"}));
    // The first two cases wrote this file in turn, so the text of the second remains; the dangling
    // link created a different file.
    EXPECT_EQ(read(path("real/target.json")), "written through link-to-link.json");
}

// A new file put under the pipe's name would never reach the reader that already has the pipe
// open, so the bytes must go into the pipe itself.
TEST_F(FileOutputTest, AFifoIsWrittenInPlaceToItsReader) {
    const std::string fifo = path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there before the writer and never waits, so a fault cannot hang the test.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(writeFileWhole(fifo, "through the pipe"), std::nullopt);
    char got[64] = {};
    const ssize_t n = ::read(reader, got, sizeof got);
    ::close(reader);
    // A failed read returns -1; raising it to 0 gives an empty string and a plain mismatch instead
    // of an enormous length.
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
              "through the pipe");
    struct stat info {};
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(names(), (std::set<std::string>{"pipe"}));
}

// The null device accepts whatever is written and the full device answers each write with "no
// space", so both outcomes can be seen without filling a disk.
TEST_F(FileOutputTest, ADeviceIsWrittenInPlaceAndItsWriteErrorsAreReported) {
    const auto null = deviceNode("null", 3);
    const auto full = deviceNode("full", 7);
    if (!null || !full) GTEST_SKIP() << "device nodes cannot be made here";
    fs::create_symlink("null", path("to-null"));

    EXPECT_EQ(writeFileWhole(*null, "gone"), std::nullopt);
    EXPECT_EQ(writeFileWhole(path("to-null"), "gone"), std::nullopt);
    const auto error = writeFileWhole(*full, "no room");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("No space left"), std::string::npos) << *error;

    for (const auto& node : {*null, *full}) {
        struct stat info {};
        // lstat looks at the name itself, so a regular file or a link put in the device's place
        // would be noticed.
        ASSERT_EQ(lstat(node.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << node << " was replaced";
    }
    EXPECT_TRUE(fs::is_symlink(path("to-null")));
    EXPECT_EQ(names(), (std::set<std::string>{"null", "full", "to-null"}));
}

// An existing folder gets a message of its own, while a missing parent folder gets the system's.
// Neither failure may leave a new name behind.
TEST_F(FileOutputTest, AFolderOrAMissingFolderIsAnErrorAndNothingIsWritten) {
    fs::create_directory(path("shots"));
    write(path("shots/keep.txt"), "kept");
    const auto folder = writeFileWhole(path("shots"), "bytes");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, "it is a directory");
    EXPECT_EQ(read(path("shots/keep.txt")), "kept");

    const auto missing = writeFileWhole(path("no-such-folder/out.png"), "bytes");
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find("No such file"), std::string::npos) << *missing;
    EXPECT_EQ(names(), (std::set<std::string>{"shots"}));
}

TEST_F(FileOutputTest, NumberedFilesCountOnPastEveryTakenNameAndReplaceNone) {
    const std::string stem = path("shot");
    write(stem + ".png", "the first");
    // The numbers begin at 2 because the name without a number counts as the first. With 2 to 120
    // taken the next free one is 121, which also takes the count past two digits.
    for (int n = 2; n <= 120; ++n) write(stem + "-" + std::to_string(n) + ".png", "taken");

    const NewFile saved = writeNewNumberedFile(stem, ".png", "the newest");
    ASSERT_EQ(saved.error, std::nullopt);
    EXPECT_EQ(saved.name, stem + "-121.png");
    EXPECT_EQ(read(saved.name), "the newest");
    EXPECT_EQ(read(stem + ".png"), "the first");
    EXPECT_EQ(read(stem + "-99.png"), "taken");

    const NewFile fresh = writeNewNumberedFile(path("other"), ".png", "x");
    EXPECT_EQ(fresh.name, path("other.png"));

    // A missing folder is not a taken name, so it has to be reported and not counted past.
    const NewFile failed = writeNewNumberedFile(path("no-such-folder/shot"), ".png", "x");
    EXPECT_TRUE(failed.error.has_value());
}

// A link counts as a taken name whatever it points at, so the picture goes to number 2 and the
// linked file keeps its bytes.
TEST_F(FileOutputTest, NumberedFilesNeverFollowALinkThatTakesAName) {
    write(path("elsewhere.txt"), "precious");
    fs::create_symlink("elsewhere.txt", path("shot.png"));
    const NewFile saved = writeNewNumberedFile(path("shot"), ".png", "picture");
    EXPECT_EQ(saved.name, path("shot-2.png"));
    EXPECT_EQ(read(path("elsewhere.txt")), "precious");
}

// Existing files can meet through a symlink, a hard link or a roundabout path. For a file that is
// not there yet only the place its name leads to can decide.
TEST_F(FileOutputTest, SameFileSeesThroughLinksAndNamesNotYetWritten) {
    write(path("keys.txt"), "0 space\n");
    write(path("other.txt"), "");
    fs::create_symlink("keys.txt", path("keys-link.txt"));
    fs::create_hard_link(path("keys.txt"), path("keys-hard.txt"));
    fs::create_symlink("new.png", path("new-link.png"));
    // This folder has to exist, since the kernel walks through it to resolve a path such as
    // sub/../keys.txt.
    fs::create_directory(path("sub"));

    const struct {
        std::string a, b;
        SameFile same;
    } cases[] = {
        {path("keys.txt"), path("keys.txt"), SameFile::yes},
        {path("keys.txt"), path("keys-link.txt"), SameFile::yes},
        {path("keys.txt"), path("keys-hard.txt"), SameFile::yes},
        {path("keys.txt"), path("sub/../keys.txt"), SameFile::yes},
        {path("keys.txt"), path("other.txt"), SameFile::no},
        {path("new.png"), path("sub/../new.png"), SameFile::yes},  // neither there yet
        {path("new.png"), path("new-link.png"), SameFile::yes},    // the link would create it
        {path("new.png"), path("new.json"), SameFile::no},
        {path("keys.txt"), path("new.png"), SameFile::no},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.a << " and " << c.b;
    }
    // Relative names as a command line gives them.
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back below. EXPECT lets the
    // function run on after a mismatch, and the way back is reached even then.
    fs::current_path(dir_);
    EXPECT_EQ(sameFile("new.png", "./new.png"), SameFile::yes);
    EXPECT_EQ(sameFile("new.png", path("new.png")), SameFile::yes);
    EXPECT_EQ(sameFile("keys-link.txt", "./sub/../keys.txt"), SameFile::yes);
    fs::current_path(before);
    // Two names of one device are "shared" and not "yes". Where no node can be made, only this
    // part is left out and the checks above still count.
    if (const auto null = deviceNode("null", 3)) {
        fs::create_symlink("null", path("null-link"));
        EXPECT_EQ(sameFile(*null, path("null-link")), SameFile::shared);
    }
}

// The number has to be taken from the name while it still is a descriptor's name. Following the
// links to their end would arrive at report.txt, and nothing would tell that an open descriptor
// was meant.
TEST_F(FileOutputTest, ANameOfOneOfOurDescriptorsIsToldApartBeforeItsLinksAreFollowed) {
    const int fd = ::open(path("report.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string n = std::to_string(fd);
    fs::create_symlink("/dev/fd/" + n, path("to-fd"));
    fs::create_symlink("/dev/stdout", path("to-stdout"));
    // A file whose name is only a digit must not be mistaken for descriptor 1.
    write(path("1"), "");
    // The links to-fd and to-stdout show that a user's own link is followed as far as a
    // descriptor's name and no further. The fdinfo entry ends in the same number but is a file
    // about the descriptor, so it gives nothing.
    const struct {
        std::string path;
        std::optional<int> fd;
    } cases[] = {
        {"/dev/stdin", 0},
        {"/dev/stdout", 1},
        {"/dev/stderr", 2},
        {"/dev/fd/" + n, fd},
        {"/proc/self/fd/" + n, fd},
        {"/proc/" + std::to_string(getpid()) + "/fd/" + n, fd},
        {"/proc/thread-self/fd/" + n, fd},
        {"/dev/fd/9999", 9999},  // not open, yet a descriptor's name: refused as one
        {path("to-fd"), fd},
        {path("to-stdout"), 1},
        {path("report.txt"), std::nullopt},  // the file behind the descriptor, by its own name
        {path("1"), std::nullopt},
        {"/proc/self/fdinfo/" + n, std::nullopt},
        {"/dev/null", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ownDescriptor(c.path), c.fd) << c.path;
    ::close(fd);
}

// A shell's `{ echo header; rymdduell --state /dev/stdout; echo footer; } >report.txt` and
// `>>log.txt`, with a descriptor of the test's own on a file in its folder.
TEST_F(FileOutputTest, ADescriptorIsWrittenWhereItStandsAndAppendsWhereItAppends) {
    // These lambdas capture nothing, which is what lets them turn into the plain function pointers
    // the table holds.
    const auto viaFd = [](int fd) { return "/dev/fd/" + std::to_string(fd); };
    const auto viaProc = [](int fd) { return "/proc/self/fd/" + std::to_string(fd); };
    const struct {
        const char* what;
        // Added when the test opens its file: O_TRUNC empties it as > does, and O_APPEND sends
        // each write to the end as >> does.
        int flags;
        std::string (*name)(int);
        bool deleted;  // the file behind the descriptor unlinked before the write
    } cases[] = {
        {"> through /dev/fd", O_TRUNC, viaFd, false},
        {">> through /dev/fd", O_APPEND, viaFd, false},
        {"> through /proc", O_TRUNC, viaProc, false},
        {">> through /proc", O_APPEND, viaProc, false},
        {"> to a deleted file", O_TRUNC, viaFd, true},
        {">> to a deleted file", O_APPEND, viaProc, true},
    };
    for (const auto& w : writers) {
        for (const auto& c : cases) {
            const std::string what = std::string(w.name) + ", " + c.what;
            const std::string file = path("report.txt");
            write(file, "earlier\n");
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | c.flags);
            ASSERT_GE(fd, 0);
            // This moves the descriptor's offset to 7. In the truncating cases, a writer that
            // opened the file anew and began at offset 0 would overwrite the header.
            ASSERT_EQ(::write(fd, "header\n", 7), 7);
            // The open descriptor keeps the file alive, but no name leads to it any longer, so a
            // writer that worked by name could not reach it.
            if (c.deleted) ::unlink(file.c_str());
            ASSERT_EQ(w.write(c.name(fd), "{\"end\": 1}\n"), std::nullopt) << what;
            // Succeeds only if the writer left the descriptor open. In the truncating cases it
            // also depends on the offset: 7 bytes of header and 11 of state put the footer at 18,
            // and an offset left at 7 would put it over the state.
            ASSERT_EQ(::write(fd, "footer\n", 7), 7) << what << ": the descriptor was closed";
            // Opening with O_TRUNC dropped the earlier line, while appending keeps it in front of
            // the header.
            const std::string before = c.flags == O_APPEND ? "earlier\n" : "";
            EXPECT_EQ(readDescriptor(fd), before + "header\n{\"end\": 1}\nfooter\n") << what;
            ::close(fd);
            // A deleted file must stay deleted: a name in the folder would mean that a new file
            // had been made.
            EXPECT_EQ(names(),
                      c.deleted ? std::set<std::string>{} : std::set<std::string>{"report.txt"})
                << what;
            ::unlink(file.c_str());
        }
    }
}

TEST_F(FileOutputTest, ADescriptorNotOpenForWritingIsRefusedAndItsFileKept) {
    write(path("script.txt"), "0 space\n");
    const int reading = ::open(path("script.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reading, 0);
    // Opening and closing gives a number that no longer belongs to an open file. The first
    // descriptor stays open meanwhile, so the two numbers differ.
    const int closed = ::open(path("script.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(closed, 0);
    ::close(closed);
    // Both numbers must give the same system text, from the check as well as from both writers,
    // although one descriptor is open for reading and the other is not open at all.
    for (const int fd : {reading, closed}) {
        const std::string name = "/dev/fd/" + std::to_string(fd);
        EXPECT_EQ(checkOutput(name), "Bad file descriptor") << name;
        for (const auto& w : writers) {
            EXPECT_EQ(w.write(name, "state"), "Bad file descriptor") << w.name << " " << name;
        }
    }
    ::close(reading);
    // Only the way the descriptor was opened stood against writing; falling back on the file's own
    // name would have destroyed the script.
    EXPECT_EQ(read(path("script.txt")), "0 space\n");
    EXPECT_EQ(names(), (std::set<std::string>{"script.txt"}));
}

// Outputs through two names of one descriptor share its offset and follow one another, hence
// "shared". The file's own name means the same file but not that descriptor, hence "yes".
TEST_F(FileOutputTest, TwoNamesOfOneDescriptorShareItAndItsFileByNameDoesNot) {
    const int fd = ::open(path("out.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string n = std::to_string(fd);
    EXPECT_EQ(sameFile("/dev/fd/" + n, "/proc/self/fd/" + n), SameFile::shared);
    EXPECT_EQ(sameFile("/dev/fd/" + n, path("out.txt")), SameFile::yes);
    ::close(fd);
}

// chmod 444: refused whoever runs us, root included, though the kernel would let root write
// it; the check is on the mode's write bits, and for anyone else the kernel's own.
TEST_F(FileOutputTest, AReadOnlyFileIsRefusedAndKept) {
    fs::create_symlink("locked.json", path("to-locked.json"));
    // None of the three modes has a write bit. The last has every execute bit set, which must make
    // no difference.
    for (const mode_t mode : {0444u, 0400u, 0555u}) {
        for (const char* name : {"locked.json", "to-locked.json"}) {
            // The mode is printed in decimal, so 0444 shows up as 292 in a failure message.
            const std::string what = std::to_string(mode) + " " + name;
            write(path("locked.json"), "kept");
            ASSERT_EQ(chmod(path("locked.json").c_str(), mode), 0);
            EXPECT_EQ(checkOutput(path(name)), "Permission denied") << what;
            for (const auto& w : writers) {
                EXPECT_EQ(w.write(path(name), "new"), "Permission denied") << w.name << " " << what;
            }
            EXPECT_EQ(read(path("locked.json")), "kept") << what;
            // A refusal must leave the mode alone as well as the bytes.
            EXPECT_EQ(statOf(path("locked.json")).st_mode & 07777, mode) << what;
            // The next round writes its starting text to this file again, which an ordinary user
            // could not do while it is read-only.
            ASSERT_EQ(chmod(path("locked.json").c_str(), 0644), 0);
        }
    }
    EXPECT_EQ(names(), (std::set<std::string>{"locked.json", "to-locked.json"}));
}

TEST_F(FileOutputTest, AReplacedFileKeepsItsOwnerGroupAndModeWhenRootReplacesIt) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    for (const auto& w : writers) {
        const std::string file = path("theirs.json");
        write(file, "old");
        // The ids are bare numbers that need no account, and they differ so that a swapped owner
        // and group would be noticed. The chown comes before the chmod, since the other way round
        // it could clear the bit the next line sets.
        ASSERT_EQ(chown(file.c_str(), 12345, 12346), 0);
        ASSERT_EQ(chmod(file.c_str(), 02750), 0);  // the set-id bit a change of owner clears
        ASSERT_EQ(w.write(file, "new bytes"), std::nullopt) << w.name;
        EXPECT_EQ(read(file), "new bytes") << w.name;
        const struct stat info = statOf(file);
        EXPECT_EQ(info.st_uid, 12345u) << w.name;
        EXPECT_EQ(info.st_gid, 12346u) << w.name;
        EXPECT_EQ(info.st_mode & 07777, 02750u) << w.name;
        EXPECT_EQ(names(), (std::set<std::string>{"theirs.json"})) << w.name;
    }
}

// A user may write a group's file but cannot give a file of their own to its owner: the file
// is written in place, and stays the owner's. And a file the user may not write is refused.
TEST_F(FileOutputTest, AnOrdinaryUserWritesAGroupsFileInPlaceAndKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can act as two other users";
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);  // a folder the user may add the temporary file to
    for (const auto& w : writers) {
        const std::string shared = path("shared.json");
        const std::string locked = path("locked.json");
        write(shared, "old and longer");
        write(locked, "kept");
        // The user who writes is 12345, which here is only the group, so access comes from the
        // group bits of 0664 and the owner is someone else.
        ASSERT_EQ(chown(shared.c_str(), 12346, 12345), 0);
        ASSERT_EQ(chmod(shared.c_str(), 0664), 0);
        ASSERT_EQ(chown(locked.c_str(), 12345, 12345), 0);
        // The user owns this file and is in its group too, but the kernel judges an owner by the
        // owner bits alone. The 4 refuses the write although the group's 6 would allow it, so
        // finding some write bit set is not enough.
        ASSERT_EQ(chmod(locked.c_str(), 0464), 0);  // the group may, its owner may not
        // The results are gathered into one bool because only the child's exit status comes back;
        // an EXPECT failing inside the child would be lost to the parent.
        EXPECT_TRUE(asUser(12345, 12345, [&] {
            return w.write(shared, "new") == std::nullopt &&
                   w.write(locked, "new") == std::optional<std::string>("Permission denied") &&
                   checkOutput(locked) == std::optional<std::string>("Permission denied");
        })) << w.name;
        // Writing in place must also cut the file to its new length: without that, "new" over "old
        // and longer" would leave "new and longer".
        EXPECT_EQ(read(shared), "new") << w.name;
        EXPECT_EQ(statOf(shared).st_uid, 12346u) << w.name;
        EXPECT_EQ(statOf(shared).st_gid, 12345u) << w.name;
        EXPECT_EQ(read(locked), "kept") << w.name;
        EXPECT_EQ(names(), (std::set<std::string>{"shared.json", "locked.json"})) << w.name;
    }
}

// Hard links are equal names of one file. Putting a new file under one of them would leave the
// other with the old bytes, so the content has to change inside the existing file.
TEST_F(FileOutputTest, AFileWithOtherHardLinksIsWrittenInPlaceSoEveryNameSeesIt) {
    for (const auto& w : writers) {
        write(path("a.json"), "the old content");
        fs::create_hard_link(path("a.json"), path("b.json"));
        fs::create_symlink("a.json", path("link.json"));
        // The inode number identifies the file behind the names; finding it again after the three
        // writes shows that the file was never swapped for another.
        const ino_t inode = statOf(path("a.json")).st_ino;
        // Longer, then shorter, then through a symlink to one of the names.
        for (const auto& [name, bytes] :
             {std::pair{"a.json", "the new content, longer"}, std::pair{"b.json", "short"},
              std::pair{"link.json", "via the link"}}) {
            ASSERT_EQ(w.write(path(name), bytes), std::nullopt) << w.name << " " << name;
            // Both names are read after each write, whichever was written, since a split would
            // leave one of them behind.
            EXPECT_EQ(read(path("a.json")), bytes) << w.name << " " << name;
            EXPECT_EQ(read(path("b.json")), bytes) << w.name << " " << name;
        }
        EXPECT_EQ(statOf(path("b.json")).st_ino, inode) << w.name;
        // A symlink does not add to the link count, so two means just the names a.json and b.json.
        EXPECT_EQ(statOf(path("a.json")).st_nlink, 2u) << w.name;
        EXPECT_EQ(names(), (std::set<std::string>{"a.json", "b.json", "link.json"})) << w.name;
        // The second writer starts from nothing: creating the links again over names that exist
        // would throw.
        for (const char* name : {"a.json", "b.json", "link.json"}) fs::remove(path(name));
    }
}

// A file system that has no room for the new length, shown by a limit on file size in a child
// process: the file written in place keeps its old bytes rather than half of the new ones.
TEST_F(FileOutputTest, AFileWrittenInPlaceWithNoRoomForTheNewBytesKeepsItsOldOnes) {
    write(path("a.json"), "old");
    // The second name is what makes the writer work in place; a file with a single name would be
    // replaced and would not show this case.
    fs::create_hard_link(path("a.json"), path("b.json"));
    const pid_t child = fork();
    if (child == 0) {
        // By default, writing past the size limit kills the process with this signal. Ignored, it
        // makes the write fail with an error the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 3 old bytes fit within the limit of 8 and the 28 new ones do not. The limit is set
        // in the child alone, so the test process can go on writing files of any size.
        const rlimit limit{8, 8};
        // An optional is true when it holds an error, so `refused` means that the limit was set
        // and the write reported a failure.
        const bool refused = setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                             writeFileWhole(path("a.json"), "much longer than eight bytes");
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was not refused";
    // The other name shows the same file, so "old" here means that it was neither emptied nor
    // given the first 8 of the new bytes.
    EXPECT_EQ(read(path("b.json")), "old");
}

TEST_F(FileOutputTest, AnOutputIsCheckedWithoutWritingAnything) {
    write(path("existing.json"), "kept");
    write(path("plain-file"), "");
    fs::create_directory(path("folder"));
    // The link exists, but the folder its target would lie in does not, so the error has to come
    // from following the link.
    fs::create_symlink("no-such-folder/x.json", path("dangling.json"));
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);  // no reader: opening it would wait
    write(path("locked.json"), "kept");
    ASSERT_EQ(chmod(path("locked.json").c_str(), 0444), 0);
    // Taken after the setup and compared after the checks, so that an output created or a
    // temporary file left by a check would be seen.
    const std::set<std::string> before = names();
    // The table pairs outputs that could be written with ones that could not. Using a plain file
    // as a folder must say so, instead of claiming that the name does not exist.
    const struct {
        std::string path;
        std::optional<std::string> error;
    } cases[] = {
        {path("new.json"), std::nullopt},
        {path("existing.json"), std::nullopt},
        {path("pipe"), std::nullopt},
        {path("folder/new.json"), std::nullopt},
        {path("no-such-folder/x.json"), "No such file or directory"},
        {path("dangling.json"), "No such file or directory"},
        {path("plain-file/x.json"), "Not a directory"},
        {path("folder"), "it is a directory"},
        {path("locked.json"), "Permission denied"},
    };
    for (const auto& c : cases) EXPECT_EQ(checkOutput(c.path), c.error) << c.path;
    EXPECT_EQ(names(), before);
    EXPECT_EQ(read(path("existing.json")), "kept");
    if (geteuid() != 0) {  // root may add to any folder, as the kernel says
        // Adding a name needs the write bit on the folder, so the same new.json that passed above
        // is refused now.
        ASSERT_EQ(chmod(path("folder").c_str(), 0555), 0);
        EXPECT_EQ(checkOutput(path("folder/new.json")), "Permission denied");
        chmod(path("folder").c_str(), 0755);
    }
}

}  // namespace
}  // namespace rymd
