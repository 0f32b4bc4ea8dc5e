#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FileTestSupport.h"
#include "platform/AtomicFile.h"

using testsupport::ListFolder;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    std::string Folder() const { return m_dir.path().toStdString(); }
    std::string PathOf(const char* name) const { return Folder() + "/" + name; }

    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(AtomicFileTest, ReplacesTheContentsAndLeavesNothingBeside) {
    const std::string path = PathOf("address.dat");
    WriteBytes(path, "old contents that are longer than the new ones\r\n");
    std::string error;
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new\r\n", &error)) << error;
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(ListFolder(Folder()), std::vector<std::string>{"address.dat"});

    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "", &error)) << error;
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfAnExistingFile) {
    const std::string path = PathOf("address.dat");
    for (mode_t mode : {0600, 0640, 0664, 0666}) {
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new", &error)) << error;
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    }
}

TEST_F(AtomicFileTest, NewFileIsGroupWritableButNotWorldWritable) {
    const std::string path = PathOf("address.dat");
    // The shared book must be writable by the group even under a restrictive umask.
    const mode_t savedMask = ::umask(077);
    std::string error;
    const bool written = platform::ReplaceFileAtomically(path, "new\r\n", &error);
    ::umask(savedMask);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    const mode_t mode = ModeOf(path);
    EXPECT_EQ(mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP), S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP)
        << std::oct << mode;
    EXPECT_EQ(mode & S_IWOTH, 0u) << std::oct << mode;
}

TEST_F(AtomicFileTest, FailsInAMissingFolderAndCreatesNothing) {
    const std::string missing = PathOf("missing");
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileAtomically(missing + "/address.dat", "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(ListFolder(Folder()).empty());
}

TEST_F(AtomicFileTest, FailureMidWriteLeavesTheOldFileWhole) {
    const std::string path = PathOf("address.dat");
    std::string old;
    for (int i = 0; i < 200; ++i) {
        old += "[MAIL_ADDR]=1," + std::to_string(i) + ",Name,name@example.com,\r\n";
    }
    // A small text fails only when it is flushed at the end; a large one fails while written.
    for (std::size_t size : {std::size_t{3000}, std::size_t{1} << 20}) {
        WriteBytes(path, old);
        const int result = testsupport::RunInChild([&] {
            testsupport::LimitFileSize(2048);
            std::string error;
            const bool replaced =
                platform::ReplaceFileAtomically(path, std::string(size, 'n'), &error);
            return replaced ? 1 : error.empty() ? 2 : 0;
        });
        EXPECT_EQ(result, 0) << size << " bytes; 1: claimed success, 2: no error text";
        const std::string now = ReadBytes(path);
        EXPECT_EQ(now.size(), old.size()) << size << " bytes";
        EXPECT_TRUE(now == old) << size << " bytes: the old file changed";
        EXPECT_EQ(ListFolder(Folder()), std::vector<std::string>{"address.dat"}) << size;
    }
}

// A kill between writing and renaming leaves a whole copy of the book under the replacement's
// name; the next start clears those of its own user that are older than itself.
TEST_F(AtomicFileTest, LeftoversOfOwnOlderReplacementsAreCleared) {
    const std::string path = PathOf("address.dat");
    WriteBytes(path, "book\r\n");
    const std::string prefix = Folder() + "/" + platform::LeftoverReplacementPrefix("address.dat");
    EXPECT_EQ(prefix, Folder() + "/.address.dat.brevia-new-");
    const std::time_t now = std::time(nullptr);
    struct Case {
        const char* suffix;
        std::time_t age;
        bool kept;
    } const cases[] = {
        {"old", 60, false},
        {"young", -60, true},  // a replacement still being written by a live process
    };
    for (const Case& c : cases) {
        WriteBytes(prefix + c.suffix, "book\r\n");
        const timeval times[2] = {{now - c.age, 0}, {now - c.age, 0}};
        ASSERT_EQ(::utimes((prefix + c.suffix).c_str(), times), 0);
    }
    WriteBytes(PathOf("unrelated.brevia-new-x"), "");
    std::filesystem::create_symlink(path, prefix + "link");
    const timeval old[2] = {{now - 60, 0}, {now - 60, 0}};
    ASSERT_EQ(::lutimes((prefix + "link").c_str(), old), 0);
    if (::geteuid() == 0) {
        WriteBytes(prefix + "theirs", "");
        ASSERT_EQ(::chown((prefix + "theirs").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::utimes((prefix + "theirs").c_str(), old), 0);
    }

    EXPECT_EQ(platform::RemoveLeftoverReplacements(path, now), 1);
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(prefix + c.suffix), c.kept) << c.suffix;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(prefix + "link"));
    EXPECT_TRUE(std::filesystem::exists(PathOf("unrelated.brevia-new-x")));
    EXPECT_EQ(std::filesystem::exists(prefix + "theirs"), ::geteuid() == 0);
    EXPECT_EQ(ReadBytes(path), "book\r\n");
}

// The name itself is replaced when asked: a link planted there is never written through.
TEST_F(AtomicFileTest, ReplacingTheNameLeavesWhatALinkPointedToAlone) {
    const std::string target = PathOf("target.dat");
    const std::string link = PathOf("copy.tmp");
    WriteBytes(target, "theirs\r\n");
    std::filesystem::create_symlink(target, link);
    std::string error;
    ASSERT_TRUE(platform::ReplaceFileAtomically(link, "ours\r\n", &error, nullptr,
                                                platform::LinkRule::Replace))
        << error;
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(link), "ours\r\n");
    EXPECT_EQ(ReadBytes(target), "theirs\r\n");
}
