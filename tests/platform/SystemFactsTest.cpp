#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/SystemFacts.h"
#include "support/ScopedEnvironment.h"

using platform::SharedFolder;

namespace {

// Starts each test from the defaults: the three variables unset and no override; puts back the
// environment the run was given.
class SystemFactsTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::SetOsVersion(std::nullopt);
        platform::SetSharedFolderPath(SharedFolder::CommonAppData, std::nullopt);
        platform::SetSharedFolderPath(SharedFolder::CommonDocuments, std::nullopt);
    }

private:
    testsupport::ScopedEnvironment m_osVersion{"BREVIA_OS_VERSION", std::nullopt};
    testsupport::ScopedEnvironment m_appData{"BREVIA_COMMON_APPDATA", std::nullopt};
    testsupport::ScopedEnvironment m_documents{"BREVIA_COMMON_DOCUMENTS", std::nullopt};
};

}  // namespace

TEST_F(SystemFactsTest, DefaultsWithoutConfiguration) {
    const platform::OsVersion version = platform::GetOsVersion();
    EXPECT_TRUE(version.isNt);
    EXPECT_EQ(version.major, 6);
    EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonAppData), "/var/lib");
    EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonDocuments), "/srv");
}

TEST_F(SystemFactsTest, EnvironmentConfiguresVersionAndFolders) {
    struct VersionCase {
        const char* value;
        int major;
    };
    for (const VersionCase& c :
         {VersionCase{"5", 5}, VersionCase{" 10", 10}, VersionCase{"4x", 4}, VersionCase{"", 6}}) {
        ::setenv("BREVIA_OS_VERSION", c.value, 1);
        EXPECT_EQ(platform::GetOsVersion().major, c.major) << "\"" << c.value << "\"";
    }

    struct FolderCase {
        const char* value;
        std::optional<std::string> path;
    };
    const FolderCase folders[] = {
        {"/data/common", "/data/common"},
        {"/data/common//", "/data/common"},
        {"/", "/"},
        {"", std::nullopt},
    };
    for (const FolderCase& c : folders) {
        ::setenv("BREVIA_COMMON_APPDATA", c.value, 1);
        ::setenv("BREVIA_COMMON_DOCUMENTS", c.value, 1);
        EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonAppData), c.path) << c.value;
        EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonDocuments), c.path) << c.value;
    }
}

TEST_F(SystemFactsTest, SettersTakePrecedenceUntilReset) {
    ::setenv("BREVIA_OS_VERSION", "5", 1);
    ::setenv("BREVIA_COMMON_APPDATA", "/env/appdata", 1);
    ::setenv("BREVIA_COMMON_DOCUMENTS", "/env/documents", 1);

    platform::SetOsVersion(platform::OsVersion{false, 4});
    EXPECT_FALSE(platform::GetOsVersion().isNt);
    EXPECT_EQ(platform::GetOsVersion().major, 4);
    platform::SetOsVersion(std::nullopt);
    EXPECT_TRUE(platform::GetOsVersion().isNt);
    EXPECT_EQ(platform::GetOsVersion().major, 5);

    platform::SetSharedFolderPath(SharedFolder::CommonAppData, "/set/appdata");
    EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonAppData), "/set/appdata");
    EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonDocuments), "/env/documents");
    platform::SetSharedFolderPath(SharedFolder::CommonDocuments, "");
    EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonDocuments), std::nullopt);

    platform::SetSharedFolderPath(SharedFolder::CommonAppData, std::nullopt);
    platform::SetSharedFolderPath(SharedFolder::CommonDocuments, std::nullopt);
    EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonAppData), "/env/appdata");
    EXPECT_EQ(platform::GetSharedFolderPath(SharedFolder::CommonDocuments), "/env/documents");
}
