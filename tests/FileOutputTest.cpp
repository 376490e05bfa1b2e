#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/common/FileOutput.h"
#include "support/TempFolder.h"

namespace rymd {
namespace {

namespace fs = std::filesystem;

// Everything these tests write, link or make a node of lives in a folder of their own.
class FileOutputTest : public test::TempFolderTest {
  protected:
    // The names in the folder, to see that no temporary file is left behind.
    std::set<std::string> names() const {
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
        if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return std::nullopt;
        const int fd = ::open(node.c_str(), O_WRONLY);  // a nodev mount refuses to open it
        if (fd < 0) return std::nullopt;
        ::close(fd);
        return node;
    }
};

TEST_F(FileOutputTest, ARegularOrNewFileIsReplacedWholeKeepingItsPermissions) {
    const std::string file = path("state.json");
    ASSERT_EQ(writeFileWhole(file, "first"), std::nullopt);
    EXPECT_EQ(read(file), "first");

    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(writeFileWhole(file, "second, longer"), std::nullopt);
    EXPECT_EQ(read(file), "second, longer");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), (std::set<std::string>{"state.json"}));
}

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
        const std::string bytes = std::string("written through ") + c.link;
        ASSERT_EQ(writeFileWhole(path(c.link), bytes), std::nullopt) << c.link;
        EXPECT_TRUE(fs::is_symlink(path(c.link))) << c.link;
        EXPECT_EQ(read(path(c.target)), bytes) << c.link;
    }
    EXPECT_EQ(names(),
              (std::set<std::string>{"real", "link.json", "link-to-link.json", "dangling.json"}));
    EXPECT_EQ(read(path("real/target.json")), "written through link-to-link.json");
}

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
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
              "through the pipe");
    struct stat info {};
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(names(), (std::set<std::string>{"pipe"}));
}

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
        ASSERT_EQ(lstat(node.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << node << " was replaced";
    }
    EXPECT_TRUE(fs::is_symlink(path("to-null")));
    EXPECT_EQ(names(), (std::set<std::string>{"null", "full", "to-null"}));
}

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
    for (int n = 2; n <= 120; ++n) write(stem + "-" + std::to_string(n) + ".png", "taken");

    const NewFile saved = writeNewNumberedFile(stem, ".png", "the newest");
    ASSERT_EQ(saved.error, std::nullopt);
    EXPECT_EQ(saved.name, stem + "-121.png");
    EXPECT_EQ(read(saved.name), "the newest");
    EXPECT_EQ(read(stem + ".png"), "the first");
    EXPECT_EQ(read(stem + "-99.png"), "taken");

    const NewFile fresh = writeNewNumberedFile(path("other"), ".png", "x");
    EXPECT_EQ(fresh.name, path("other.png"));

    const NewFile failed = writeNewNumberedFile(path("no-such-folder/shot"), ".png", "x");
    EXPECT_TRUE(failed.error.has_value());
}

TEST_F(FileOutputTest, NumberedFilesNeverFollowALinkThatTakesAName) {
    write(path("elsewhere.txt"), "precious");
    fs::create_symlink("elsewhere.txt", path("shot.png"));
    const NewFile saved = writeNewNumberedFile(path("shot"), ".png", "picture");
    EXPECT_EQ(saved.name, path("shot-2.png"));
    EXPECT_EQ(read(path("elsewhere.txt")), "precious");
}

TEST_F(FileOutputTest, SameFileSeesThroughLinksAndNamesNotYetWritten) {
    write(path("keys.txt"), "0 space\n");
    write(path("other.txt"), "");
    fs::create_symlink("keys.txt", path("keys-link.txt"));
    fs::create_hard_link(path("keys.txt"), path("keys-hard.txt"));
    fs::create_symlink("new.png", path("new-link.png"));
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
    fs::current_path(dir_);
    EXPECT_EQ(sameFile("new.png", "./new.png"), SameFile::yes);
    EXPECT_EQ(sameFile("new.png", path("new.png")), SameFile::yes);
    EXPECT_EQ(sameFile("keys-link.txt", "./sub/../keys.txt"), SameFile::yes);
    fs::current_path(before);
    if (const auto null = deviceNode("null", 3)) {
        fs::create_symlink("null", path("null-link"));
        EXPECT_EQ(sameFile(*null, path("null-link")), SameFile::shared);
    }
}

}  // namespace
}  // namespace rymd
