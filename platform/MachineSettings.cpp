#include "platform/MachineSettings.h"

#include <algorithm>

#include <QFile>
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
    if (const QByteArray folder = qgetenv("BREVIA_SETTINGS_DIR"); !folder.isEmpty()) {
        return QFile::decodeName(folder) + "/Halvorn/Brevia.conf";
    }
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, "Halvorn", "Brevia");
    return settings.fileName();
}

// The text after "name=" in the general part of the file, as it stands (quotes dropped).
std::optional<std::string> RawValue(const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    bool general = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(u'[')) {
            general = line.compare(QStringLiteral("[General]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!general || eq < 0 || line.left(eq).trimmed() != name) {
            continue;
        }
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
            value = value.mid(1, value.size() - 2);
        }
        return value.toStdString();
    }
    return std::nullopt;
}

}  // namespace

bool MachineSettingsOpen() {
    const QString path = SettingsFile();
    // Only a regular file: opening a FIFO would hang the start.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

std::optional<std::string> ReadMachineSetting(const std::string& name) {
    if (!MachineSettingsOpen()) {
        return std::nullopt;
    }
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    // Value names ignore letter case, as the registry's do; the exact spelling wins.
    QString key = QString::fromStdString(name);
    if (!settings.contains(key)) {
        const QStringList keys = settings.childKeys();
        const auto found = std::find_if(keys.begin(), keys.end(), [&](const QString& other) {
            return other.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (found == keys.end()) {
            return std::nullopt;
        }
        key = *found;
    }
    const QVariant value = settings.value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    // A value holding a comma reads as a list; the setting is one text as written.
    if (value.typeId() == QMetaType::QStringList) {
        return RawValue(SettingsFile(), key);
    }
    return value.toString().toStdString();
}

int ReadSnapshotsKept() {
    constexpr int kDefault = 20;
    constexpr int kMost = 1000;
    const std::optional<std::string> value = ReadMachineSetting("SnapshotsKept");
    if (!value) {
        return kDefault;
    }
    bool ok = false;
    const int kept = QString::fromStdString(*value).trimmed().toInt(&ok, 10);
    return ok && kept >= 0 && kept <= kMost ? kept : kDefault;
}

void SetMachineSettingsFolder(std::optional<std::string> folder) {
    g_folder = std::move(folder);
}

}  // namespace platform
