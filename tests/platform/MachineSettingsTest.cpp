#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FileTestSupport.h"
#include "platform/MachineSettings.h"

using testsupport::WriteBytes;

namespace {

class MachineSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetMachineSettingsFolder(Folder()); }
    void TearDown() override { platform::SetMachineSettingsFolder(std::nullopt); }

    std::string Folder() const { return m_dir.path().toStdString(); }
    std::string SettingsFile() const { return Folder() + "/Halvorn/Brevia.conf"; }
    void WriteSettings(const std::string& text) const {
        std::filesystem::create_directories(Folder() + "/Halvorn");
        WriteBytes(SettingsFile(), text);
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(MachineSettingsTest, MissingFileMeansNoSettings) {
    EXPECT_FALSE(platform::MachineSettingsOpen());
    EXPECT_EQ(platform::ReadMachineSetting("InstallPath"), std::nullopt);

    std::filesystem::create_directories(SettingsFile());  // a folder by the file's name
    EXPECT_FALSE(platform::MachineSettingsOpen());
    EXPECT_EQ(platform::ReadMachineSetting("Language"), std::nullopt);
}

TEST_F(MachineSettingsTest, ReadsInstallPathAndLanguage) {
    for (const char* text : {"[General]\nInstallPath=/opt/halvorn/brevia\nLanguage=1041\n",
                             "InstallPath = /opt/halvorn/brevia\r\nLanguage = 1041\r\n"}) {
        WriteSettings(text);
        EXPECT_TRUE(platform::MachineSettingsOpen());
        EXPECT_EQ(platform::ReadMachineSetting("InstallPath"), "/opt/halvorn/brevia") << text;
        EXPECT_EQ(platform::ReadMachineSetting("Language"), "1041") << text;
        EXPECT_EQ(platform::ReadMachineSetting("HelpPath"), std::nullopt) << text;
    }
}

TEST_F(MachineSettingsTest, FileWithoutTheValuesExists) {
    WriteSettings("[General]\nOther=1\n");
    EXPECT_TRUE(platform::MachineSettingsOpen());
    EXPECT_EQ(platform::ReadMachineSetting("InstallPath"), std::nullopt);
}

// A value is the whole text after "=", as a registry string would be.
TEST_F(MachineSettingsTest, ValueWithACommaIsReadWhole) {
    WriteSettings("[General]\nInstallPath=/opt/Halvorn, Inc/Brevia\n");
    EXPECT_EQ(platform::ReadMachineSetting("InstallPath"), "/opt/Halvorn, Inc/Brevia");
}

// Without a folder set, the file is Halvorn/Brevia.conf in the first folder of XDG_CONFIG_DIRS.
// Qt reads that variable once per process, so the lookup runs in a child of its own.
TEST_F(MachineSettingsTest, DefaultFolderIsTheSystemConfigurationFolder) {
    WriteSettings("[General]\nInstallPath=/opt/halvorn/brevia\n");
    const std::string folder = Folder();
    const int result = testsupport::RunInChild([&] {
        ::setenv("XDG_CONFIG_DIRS", folder.c_str(), 1);
        platform::SetMachineSettingsFolder(std::nullopt);
        if (!platform::MachineSettingsOpen()) {
            return 1;
        }
        return platform::ReadMachineSetting("InstallPath") == "/opt/halvorn/brevia" ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: the file was not found, 2: the value was not read";
}

// Value names ignore letter case, as registry value names do; the exact spelling comes first.
TEST_F(MachineSettingsTest, ValueNamesIgnoreLetterCase) {
    WriteSettings("[General]\nlanguage=Japanese\nINSTALLPATH=/opt/a, b\n");
    EXPECT_EQ(platform::ReadMachineSetting("Language"), "Japanese");
    EXPECT_EQ(platform::ReadMachineSetting("InstallPath"), "/opt/a, b");
    WriteSettings("[General]\nlanguage=German\nLanguage=French\n");
    EXPECT_EQ(platform::ReadMachineSetting("Language"), "French");
    EXPECT_EQ(platform::ReadMachineSetting("Languages"), std::nullopt);
}

// A file that is there but cannot be read is a key that does not open. Root reads every file, and
// an owner reads a file closed only to others, so the check runs as another user and needs root.
TEST_F(MachineSettingsTest, UnreadableFileMeansNoSettings) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    WriteSettings("[General]\nLanguage=German\n");
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);  // only the file is closed to the other user
    ASSERT_EQ(::chmod((Folder() + "/Halvorn").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(SettingsFile().c_str(), 0600), 0);
    const int result = testsupport::RunInChild([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            return 3;
        }
        if (platform::MachineSettingsOpen()) {
            return 1;
        }
        return platform::ReadMachineSetting("Language") ? 2 : 0;
    });
    EXPECT_EQ(result, 0) << "1: the file counted as open, 2: a value was read, 3: no other user";
}
