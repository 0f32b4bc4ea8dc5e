#include "platform/MachineSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

std::optional<std::string> g_folder;

QString SettingsFile() {
    if (g_folder) {
        return QString::fromStdString(*g_folder) + "/Halvorn/Brevia.conf";
    }
    QSettings settings(QSettings::IniFormat, QSettings::SystemScope, "Halvorn", "Brevia");
    return settings.fileName();
}

}  // namespace

bool MachineSettingsExist() {
    return QFileInfo(SettingsFile()).isFile();
}

std::optional<std::string> ReadMachineSetting(const std::string& name) {
    if (!MachineSettingsExist()) {
        return std::nullopt;
    }
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromStdString(name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

void SetMachineSettingsFolder(std::optional<std::string> folder) {
    g_folder = std::move(folder);
}

}  // namespace platform
