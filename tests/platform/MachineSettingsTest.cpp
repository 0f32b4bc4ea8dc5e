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
    EXPECT_FALSE(platform::MachineSettingsExist());
    EXPECT_EQ(platform::ReadMachineSetting("InstallPath"), std::nullopt);

    std::filesystem::create_directories(SettingsFile());  // a folder by the file's name
    EXPECT_FALSE(platform::MachineSettingsExist());
    EXPECT_EQ(platform::ReadMachineSetting("Language"), std::nullopt);
}

TEST_F(MachineSettingsTest, ReadsInstallPathAndLanguage) {
    for (const char* text : {"[General]\nInstallPath=/opt/halvorn/brevia\nLanguage=1041\n",
                             "InstallPath = /opt/halvorn/brevia\r\nLanguage = 1041\r\n"}) {
        WriteSettings(text);
        EXPECT_TRUE(platform::MachineSettingsExist());
        EXPECT_EQ(platform::ReadMachineSetting("InstallPath"), "/opt/halvorn/brevia") << text;
        EXPECT_EQ(platform::ReadMachineSetting("Language"), "1041") << text;
        EXPECT_EQ(platform::ReadMachineSetting("HelpPath"), std::nullopt) << text;
    }
}

TEST_F(MachineSettingsTest, FileWithoutTheValuesExists) {
    WriteSettings("[General]\nOther=1\n");
    EXPECT_TRUE(platform::MachineSettingsExist());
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
        if (!platform::MachineSettingsExist()) {
            return 1;
        }
        return platform::ReadMachineSetting("InstallPath") == "/opt/halvorn/brevia" ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: the file was not found, 2: the value was not read";
}
