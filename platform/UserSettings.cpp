#include "platform/UserSettings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

std::optional<std::string> g_folder;

}  // namespace

std::string UserSettingsPath() {
    const QString folder =
        g_folder ? QFile::decodeName(QByteArray::fromStdString(*g_folder))
                 : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QFile::encodeName(folder + QStringLiteral("/Halvorn/Brevia.conf")).toStdString();
}

std::unique_ptr<QSettings> OpenUserSettings() {
    // A file of its own by path: the user scope of QSettings would also read the machine file.
    return std::make_unique<QSettings>(
        QFile::decodeName(QByteArray::fromStdString(UserSettingsPath())), QSettings::IniFormat);
}

void SetUserSettingsFolder(std::optional<std::string> folder) {
    g_folder = std::move(folder);
}

}  // namespace platform
