#include "platform/UserSettings.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "FileTestSupport.h"
#include "platform/MachineSettings.h"

namespace {

// The user's settings go to the user's configuration folder, and the machine's file is neither
// read for them nor written. Qt reads the folder variables per lookup here, but the test runs in
// a child all the same, so that nothing of this process's settings is touched.
TEST(UserSettingsTest, LiveInTheUsersConfigFolderApartFromTheMachineFile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string user = root.filePath(QStringLiteral("user")).toStdString();
    const std::string machine = root.filePath(QStringLiteral("machine")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(machine) + QStringLiteral("/Halvorn")));
    {
        QFile file(QString::fromStdString(machine) + QStringLiteral("/Halvorn/Brevia.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nLanguage=German\n[MainWindow]\ngeometry=machine\n");
    }
    const int result = testsupport::RunInChild([&] {
        ::setenv("XDG_CONFIG_HOME", user.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", machine.c_str(), 1);
        platform::SetUserSettingsFolder(std::nullopt);
        if (platform::UserSettingsPath() != user + "/Halvorn/Brevia.conf") {
            return 1;
        }
        {
            const std::unique_ptr<QSettings> settings = platform::OpenUserSettings();
            if (settings->contains(QStringLiteral("MainWindow/geometry")) ||
                settings->contains(QStringLiteral("Language"))) {
                return 2;  // the machine's values reached the user's
            }
            settings->setValue(QStringLiteral("MainList/mailColumn1"), 90);
        }
        if (!QFile::exists(QString::fromStdString(user + "/Halvorn/Brevia.conf"))) {
            return 3;
        }
        return platform::ReadMachineSetting("Language") == "German" ? 0 : 4;
    });
    EXPECT_EQ(result, 0) << "1: another path, 2: machine values read, 3: not written, 4: machine "
                            "file changed";
}

TEST(UserSettingsTest, AFolderSetForTestsTakesTheirPlace) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    platform::SetUserSettingsFolder(root.path().toStdString());
    EXPECT_EQ(platform::UserSettingsPath(), root.path().toStdString() + "/Halvorn/Brevia.conf");
    platform::OpenUserSettings()->setValue(QStringLiteral("MainList/pcColumn0"), 70);
    EXPECT_EQ(QSettings(root.filePath(QStringLiteral("Halvorn/Brevia.conf")), QSettings::IniFormat)
                  .value(QStringLiteral("MainList/pcColumn0"))
                  .toInt(),
              70);
    platform::SetUserSettingsFolder(std::nullopt);
}

}  // namespace
