// What one user's copy must see of another user's: only a second account shows it, so these tests
// run when the tests run as root, which can start the other side under an unprivileged id.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ServicesTestSupport.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/SingleInstanceLock.h"
#include "platform/WindowDirectory.h"

namespace {

using services_test::HelperProcess;
using services_test::RunHelper;
using services_test::ScopedEnvironment;

class CrossUserTest : public services_test::OtherUserTest {
protected:
    void SetUp() override {
        OtherUserTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_prefix.emplace("BREVIA_SHM_PREFIX", "brevia-cross-" + std::to_string(::getpid()) + "-");
    }
    void TearDown() override {
        if (m_prefix) {
            platform::RemoveSharedMemoryBlock("HvScannerAddrBook");
        }
    }

    struct stat m_info {};
    std::optional<ScopedEnvironment> m_prefix;
};

TEST_F(CrossUserTest, LockFileOfOneUserIsHeldByAnotherThroughReadingAlone) {
    {
        platform::SingleInstanceLock mine;
        ASSERT_TRUE(mine.Acquire("Brevia Edit"));
        EXPECT_EQ(RunHelper(AsOtherUser({"lock", "Brevia Edit"})), "busy");
    }
    // The file is root's and the other user may not write it, yet holds the lock on it.
    HelperProcess other(AsOtherUser({"lock", "Brevia Edit"}));
    ASSERT_EQ(other.ReadLine(), "held");
    platform::SingleInstanceLock mine;
    EXPECT_FALSE(mine.Acquire("Brevia Edit"));
    EXPECT_TRUE(mine.AlreadyHeld());
}

TEST_F(CrossUserTest, OtherUsersNeverWriteTheSharedBlock) {
    platform::SharedMemoryBlock block;
    ASSERT_TRUE(block.Open("HvScannerAddrBook"));
    ASSERT_TRUE(block.WriteWord(1, 42));
    EXPECT_EQ(RunHelper(AsOtherUser({"shm-write", "HvScannerAddrBook", "1", "7"})), "failed");
    EXPECT_EQ(block.ReadWord(1), 42u);
}

// Whoever can open the lock file can hold the lock and stop every start; the editor's lock is
// open to its owner and group only.
TEST_F(CrossUserTest, LockFileOfTheOwnerAndGroupIsNeverHeldByAnotherUser) {
    const std::string book = m_shared + "/book";
    std::filesystem::create_directory(book);
    ASSERT_EQ(::chmod(book.c_str(), 0755), 0);
    const std::string path = book + "/.brevia-edit.lock";
    {
        platform::SingleInstanceLock lock;
        ASSERT_TRUE(lock.AcquireFile(path, 0640));
    }
    EXPECT_EQ(::stat(path.c_str(), &m_info), 0);
    EXPECT_EQ(m_info.st_mode & 0777, 0640u);
    EXPECT_EQ(RunHelper(AsOtherUser({"lock-file", QString::fromStdString(path)})), "failed");

    // A lock file of ours that others may read is narrowed; one of another user is refused.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    platform::SingleInstanceLock lock;
    EXPECT_TRUE(lock.AcquireFile(path, 0640));
    lock.Release();
    EXPECT_EQ(::stat(path.c_str(), &m_info), 0);
    EXPECT_EQ(m_info.st_mode & 0777, 0640u);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_FALSE(lock.AcquireFile(path, 0640));
}

// A window lies in its user's own folder: another user can neither raise it nor send it a message
// such as the companion's 1027.
TEST_F(CrossUserTest, AnotherUserNeitherRaisesNorMessagesTheWindow) {
    const QString title = QStringLiteral("Address Book");
    HelperProcess window({"window", title});
    ASSERT_EQ(window.ReadLine(), "registered");
    EXPECT_EQ(RunHelper(AsOtherUser({"send", title, "1027"})), "refused");
    EXPECT_EQ(RunHelper(AsOtherUser({"raise", title})), "missing");
    EXPECT_TRUE(platform::SendWindowMessage(title, 1027, 0, 0));
    EXPECT_EQ(window.ReadLine(), "message 1027 0 0");
}

// Another user's object could be truncated under us or carry a window id of theirs: it is
// replaced by a fresh one of ours.
TEST_F(CrossUserTest, BlockMadeInAdvanceByAnotherUserIsReplaced) {
    EXPECT_EQ(RunHelper(AsOtherUser({"shm-write", "HvScannerAddrBook", "1", "7"})), "written");
    platform::SharedMemoryBlock block;
    ASSERT_TRUE(block.Open("HvScannerAddrBook"));
    EXPECT_EQ(block.ReadWord(1), 0u);
    EXPECT_EQ(RunHelper(AsOtherUser({"shm-write", "HvScannerAddrBook", "1", "7"})), "failed");
    const int fd =
        ::shm_open(platform::SharedMemoryObjectName("HvScannerAddrBook").c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    ::close(fd);
    EXPECT_EQ(info.st_uid, 0u);
}

// Once the first user's program ends, a second user's program can publish its window.
TEST_F(CrossUserTest, BlockRemovedAtTheEndLetsAnotherUserMakeItsOwn) {
    platform::SharedMemoryBlock block;
    ASSERT_TRUE(block.Open("HvScannerAddrBook"));
    EXPECT_EQ(RunHelper(AsOtherUser({"shm-write", "HvScannerAddrBook", "1", "7"})), "failed");
    block.ZeroWords(0, 2);
    block.Remove();
    EXPECT_EQ(RunHelper(AsOtherUser({"shm-write", "HvScannerAddrBook", "1", "7"})), "written");
}

}  // namespace
