#include <sys/stat.h>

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
