#include "platform/SingleInstanceLock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServicesTestSupport.h"

namespace {

using platform::SingleInstanceLock;
using services_test::HelperProcess;
using services_test::RuntimeFolderTest;
using services_test::ScopedEnvironment;

class SingleInstanceLockTest : public RuntimeFolderTest {
protected:
    std::string LockPath() const { return Folder() + "/brevia-Brevia%20Edit.lock"; }
};

TEST_F(SingleInstanceLockTest, SecondHolderIsRefusedUntilTheFirstReleases) {
    SingleInstanceLock first;
    ASSERT_TRUE(first.Acquire("Brevia Edit"));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_FALSE(first.AlreadyHeld());

    SingleInstanceLock second;
    EXPECT_FALSE(second.Acquire("Brevia Edit"));
    EXPECT_TRUE(second.AlreadyHeld());
    EXPECT_FALSE(second.IsHeld());

    SingleInstanceLock other;
    EXPECT_TRUE(other.Acquire("Brevia Other"));

    first.Release();
    EXPECT_TRUE(second.Acquire("Brevia Edit"));
    EXPECT_FALSE(second.AlreadyHeld());

    // The file stays, readable by every user, so that all copies lock the same one.
    struct stat info {};
    ASSERT_EQ(::lstat(LockPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(SingleInstanceLockTest, HeldByAnotherProcessUntilItIsKilled) {
    HelperProcess holder({"lock", "Brevia Edit"});
    ASSERT_EQ(holder.ReadLine(), "held");

    SingleInstanceLock lock;
    EXPECT_FALSE(lock.Acquire("Brevia Edit"));
    EXPECT_TRUE(lock.AlreadyHeld());

    holder.Kill();
    EXPECT_TRUE(lock.Acquire("Brevia Edit"));

    HelperProcess late({"lock", "Brevia Edit"});
    EXPECT_EQ(late.ReadLine(), "busy");
}

TEST_F(SingleInstanceLockTest, RefusesWhatIsNotAPlainFile) {
    const std::string target = Folder() + "/target";
    std::ofstream(target) << "kept";
    struct Case {
        const char* what;
        void (*plant)(const std::string& path, const std::string& target);
    };
    const Case cases[] = {
        {"link to a file",
         [](const std::string& path, const std::string& to) {
             std::filesystem::create_symlink(to, path);
         }},
        {"dangling link",
         [](const std::string& path, const std::string& to) {
             std::filesystem::create_symlink(to + "-missing", path);
         }},
        {"FIFO", [](const std::string& path, const std::string&) { ::mkfifo(path.c_str(), 0644); }},
        {"folder", [](const std::string& path,
                      const std::string&) { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(LockPath());
        c.plant(LockPath(), target);
        SingleInstanceLock lock;
        EXPECT_FALSE(lock.Acquire("Brevia Edit"));
        EXPECT_FALSE(lock.AlreadyHeld());
    }
    EXPECT_FALSE(std::filesystem::exists(target + "-missing"));
    std::ifstream kept(target);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

TEST_F(SingleInstanceLockTest, UsesOnlyAFolderWhoseEntriesOthersCannotReplace) {
    const std::string shared = Folder() + "/shared";
    std::filesystem::create_directory(shared);
    ScopedEnvironment runtime("BREVIA_RUNTIME_DIR", shared + "/");
    struct Case {
        mode_t mode;
        bool usable;
    };
    for (const Case c :
         {Case{0777, false}, Case{0775, false}, Case{01777, true}, Case{0755, true}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
        EXPECT_EQ(platform::RuntimeFolder(), c.usable ? std::optional(shared) : std::nullopt);
        SingleInstanceLock lock;
        EXPECT_EQ(lock.Acquire("Brevia Edit"), c.usable);
    }

    ScopedEnvironment missing("BREVIA_RUNTIME_DIR", Folder() + "/missing");
    EXPECT_EQ(platform::RuntimeFolder(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/missing"));
}

TEST(EncodeObjectNameTest, KeepsEveryNameInsideItsFolder) {
    struct Case {
        std::string name;
        std::string encoded;
    };
    const Case cases[] = {
        {"Brevia Edit", "Brevia%20Edit"},
        {"Brevia Scanner  ", "Brevia%20Scanner%20%20"},
        {"Address Book", "Address%20Book"},
        {"../etc/passwd", "%2E%2E%2Fetc%2Fpasswd"},
        {"a.b", "a%2Eb"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"keep-this_1", "keep-this_1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::EncodeObjectName(c.name), c.encoded) << c.encoded;
    }
}

}  // namespace
