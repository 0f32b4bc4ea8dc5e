#include "platform/SharedMemoryBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "ServicesTestSupport.h"

namespace {

using platform::SharedMemoryBlock;
using services_test::RunHelper;
using services_test::ScopedEnvironment;

const std::string kName = "HvScannerAddrBook";

std::string UniquePrefix() {
    static std::atomic<int> counter{0};
    return "brevia-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-";
}

// Each test meets a block of its own, never the real one; the helpers inherit the prefix.
class SharedMemoryBlockTest : public ::testing::Test {
protected:
    SharedMemoryBlockTest() : m_prefix("BREVIA_SHM_PREFIX", UniquePrefix()) {}
    ~SharedMemoryBlockTest() override { platform::RemoveSharedMemoryBlock(kName); }

    // Makes the object by hand, as another program might have left it.
    void Plant(off_t size, mode_t mode) {
        const int fd = ::shm_open(platform::SharedMemoryObjectName(kName).c_str(),
                                  O_RDWR | O_CREAT | O_EXCL, mode);
        ASSERT_GE(fd, 0);
        ::fchmod(fd, mode);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }

    struct stat Stat() const {
        struct stat info {};
        const int fd = ::shm_open(platform::SharedMemoryObjectName(kName).c_str(), O_RDONLY, 0);
        if (fd >= 0) {
            ::fstat(fd, &info);
            ::close(fd);
        }
        return info;
    }

    ScopedEnvironment m_prefix;
};

TEST_F(SharedMemoryBlockTest, NewBlockHoldsEightZeroWordsThatOnlyItsOwnerWrites) {
    SharedMemoryBlock block;
    ASSERT_TRUE(block.Open(kName));
    const struct stat info = Stat();
    EXPECT_EQ(info.st_size, 32);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    for (std::size_t i = 0; i < SharedMemoryBlock::kWordCount; ++i) {
        EXPECT_EQ(block.ReadWord(i), 0u);
    }

    for (std::size_t i = 0; i < SharedMemoryBlock::kWordCount; ++i) {
        EXPECT_TRUE(block.WriteWord(i, 0xA0000000u + i));
    }
    EXPECT_FALSE(block.WriteWord(8, 1));
    EXPECT_EQ(block.ReadWord(8), std::nullopt);
    EXPECT_FALSE(block.ZeroWords(7, 2));
    EXPECT_EQ(block.ReadWord(7), 0xA0000007u);

    EXPECT_TRUE(block.ZeroWords(0, 2));
    EXPECT_EQ(block.ReadWord(0), 0u);
    EXPECT_EQ(block.ReadWord(1), 0u);
    EXPECT_EQ(block.ReadWord(2), 0xA0000002u);

    // Closing keeps the block for the programs that read it.
    block.Close();
    EXPECT_FALSE(block.IsOpen());
    EXPECT_FALSE(block.WriteWord(2, 1));
    SharedMemoryBlock again;
    ASSERT_TRUE(again.Open(kName));
    EXPECT_EQ(again.ReadWord(2), 0xA0000002u);
}

TEST_F(SharedMemoryBlockTest, ExistingObjectIsCheckedBeforeItIsMapped) {
    struct Case {
        off_t size;
        mode_t mode;
        bool usable;
    };
    const Case cases[] = {
        {32, 0644, true},  {64, 0600, true},  {0, 0644, true},
        {16, 0644, false}, {32, 0666, false}, {32, 0664, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, mode " + std::to_string(c.mode));
        platform::RemoveSharedMemoryBlock(kName);
        Plant(c.size, c.mode);
        SharedMemoryBlock block;
        ASSERT_EQ(block.Open(kName), c.usable);
        if (c.usable) {
            EXPECT_TRUE(block.WriteWord(7, 7));
            EXPECT_GE(Stat().st_size, 32);
        } else {
            EXPECT_EQ(Stat().st_size, c.size);
        }
    }
}

// Whoever may shrink the object must not be able to crash the program with it.
TEST_F(SharedMemoryBlockTest, ShrunkObjectFailsReadsButNeverCrashes) {
    SharedMemoryBlock block;
    ASSERT_TRUE(block.Open(kName));
    ASSERT_TRUE(block.WriteWord(1, 42));
    const int fd = ::shm_open(platform::SharedMemoryObjectName(kName).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    ::close(fd);
    EXPECT_EQ(block.ReadWord(1), std::nullopt);
    EXPECT_TRUE(block.ZeroWords(0, 2));
    EXPECT_EQ(block.ReadWord(1), 0u);
}

TEST_F(SharedMemoryBlockTest, RemoveTakesAwayOnlyTheObjectItOpened) {
    SharedMemoryBlock block;
    ASSERT_TRUE(block.Open(kName));
    block.Remove();
    EXPECT_FALSE(block.IsOpen());
    EXPECT_EQ(Stat().st_size, 0) << "the object is gone";

    ASSERT_TRUE(block.Open(kName));
    ASSERT_TRUE(platform::RemoveSharedMemoryBlock(kName));
    Plant(32, 0644);  // a newer object under the same name
    block.Remove();
    EXPECT_EQ(Stat().st_size, 32);
}

TEST_F(SharedMemoryBlockTest, NameComesWithItsPrefixAndNeverHoldsASlash) {
    {
        ScopedEnvironment prefix("BREVIA_SHM_PREFIX", std::nullopt);
        EXPECT_EQ(platform::SharedMemoryObjectName(kName), "/HvScannerAddrBook");
    }
    platform::SetSharedMemoryPrefix("set-");
    EXPECT_EQ(platform::SharedMemoryObjectName(kName), "/set-HvScannerAddrBook");
    platform::SetSharedMemoryPrefix(std::nullopt);
    ScopedEnvironment prefix("BREVIA_SHM_PREFIX", "dir/");
    EXPECT_EQ(platform::SharedMemoryObjectName(kName), "");
    SharedMemoryBlock block;
    EXPECT_FALSE(block.Open(kName));
}

TEST_F(SharedMemoryBlockTest, WordsPassBetweenProcesses) {
    ASSERT_EQ(RunHelper({"shm-write", QString::fromStdString(kName), "1", "305419896"}), "written");
    SharedMemoryBlock block;
    ASSERT_TRUE(block.Open(kName));
    EXPECT_EQ(block.ReadWord(1), 0x12345678u);

    ASSERT_TRUE(block.WriteWord(0, 7));
    EXPECT_EQ(RunHelper({"shm-read", QString::fromStdString(kName), "0"}), "7");
    EXPECT_EQ(RunHelper({"shm-read", QString::fromStdString(kName), "1"}), "305419896");

    ASSERT_TRUE(block.ZeroWords(0, 2));
    EXPECT_EQ(RunHelper({"shm-read", QString::fromStdString(kName), "0"}), "0");
    EXPECT_EQ(RunHelper({"shm-read", QString::fromStdString(kName), "1"}), "0");
}

}  // namespace
