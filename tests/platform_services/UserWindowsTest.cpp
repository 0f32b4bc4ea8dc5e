// Each user's windows live in a folder of that user's own: another user's copy, alive or dead,
// never keeps them from registering.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "ServicesTestSupport.h"
#include "platform/SingleInstanceLock.h"
#include "platform/WindowDirectory.h"

namespace {

using services_test::HelperProcess;
using services_test::RunHelper;
using services_test::ScopedEnvironment;

const QString kTitle = QStringLiteral("Address Book");

class UserWindowsTest : public services_test::RuntimeFolderTest {};

TEST_F(UserWindowsTest, SessionFolderOfThisUserHoldsTheWindows) {
    const std::string session = Folder() + "/session";
    std::filesystem::create_directory(session);
    ASSERT_EQ(::chmod(session.c_str(), 0700), 0);
    ScopedEnvironment named("BREVIA_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", session + "/");
    EXPECT_EQ(platform::UserRuntimeSubfolder("brevia-windows"), session + "/brevia-windows");
    platform::WindowRegistration window;
    ASSERT_TRUE(window.Register(kTitle));
    EXPECT_EQ(platform::WindowSocketPath(kTitle).rfind(session + "/brevia-windows/", 0), 0u);
    EXPECT_TRUE(platform::FindWindowByTitle(kTitle));
    struct stat info {};
    ASSERT_EQ(::lstat((session + "/brevia-windows").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(UserWindowsTest, FolderOfThisUserIsClosedToOthersAndNeverALink) {
    const std::string folder = Folder() + "/brevia-windows-" + std::to_string(::geteuid());
    EXPECT_EQ(platform::UserRuntimeSubfolder("brevia-windows"), folder);
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // One left open is closed again; a link in its place is refused.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_EQ(platform::UserRuntimeSubfolder("brevia-windows"), folder);
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    std::filesystem::remove(folder);
    std::filesystem::create_directory(Folder() + "/elsewhere");
    std::filesystem::create_directory_symlink(Folder() + "/elsewhere", folder);
    EXPECT_EQ(platform::UserRuntimeSubfolder("brevia-windows"), std::nullopt);
}

using OtherUserWindowsTest = services_test::OtherUserTest;

// The first user of the computer once made the one window folder, and every later user's window
// went unregistered.
TEST_F(OtherUserWindowsTest, AnotherUsersWindowKeepsNoTitleFromUs) {
    HelperProcess other(AsOtherUser({"window", kTitle}));
    ASSERT_EQ(other.ReadLine(), "registered");
    // The one shared folder of old, made by the first user.
    EXPECT_EQ(
        RunHelper(AsOtherUser({"mkdir", QString::fromStdString(m_shared + "/brevia-windows")})),
        "made");

    platform::WindowRegistration mine;
    ASSERT_TRUE(mine.Register(kTitle));
    // Each user raises their own window, and only their own.
    EXPECT_TRUE(platform::BringWindowToTop(kTitle));
    EXPECT_EQ(RunHelper(AsOtherUser({"raise", kTitle})), "raised");
    EXPECT_EQ(other.ReadLine(), "raise");
    mine.Unregister();
    EXPECT_FALSE(platform::FindWindowByTitle(kTitle));
    EXPECT_EQ(RunHelper(AsOtherUser({"send", kTitle, "1027"})), "sent");
    EXPECT_EQ(other.ReadLine(), "message 1027 0 0");
}

TEST_F(OtherUserWindowsTest, WindowOfAKilledCopyOfAnotherUserLeavesNothingInOurWay) {
    HelperProcess other(AsOtherUser({"window", kTitle}));
    ASSERT_EQ(other.ReadLine(), "registered");
    other.Kill();
    platform::WindowRegistration mine;
    EXPECT_TRUE(mine.Register(kTitle));
    EXPECT_EQ(RunHelper(AsOtherUser({"raise", kTitle})), "missing");
}

// Another user may take our folder's name first in a folder open to all; it is then theirs, and
// never used.
TEST_F(OtherUserWindowsTest, FolderPlantedUnderOurNameIsRefused) {
    const std::string planted = m_shared + "/brevia-windows-0";
    EXPECT_EQ(RunHelper(AsOtherUser({"mkdir", QString::fromStdString(planted)})), "made");
    EXPECT_EQ(platform::UserRuntimeSubfolder("brevia-windows"), std::nullopt);
    platform::WindowRegistration mine;
    EXPECT_FALSE(mine.Register(kTitle));
}

}  // namespace
