#include "platform/DataFolder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "platform/ModulePath.h"

#ifndef BREVIA_DATA_FROM_BINDIR
#define BREVIA_DATA_FROM_BINDIR "../share/brevia"
#endif

namespace platform {
namespace {

bool HoldsCatalogue(const QString& folder) {
    struct stat info {};
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/BrevMsg"));
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string DataFolderFor(const std::string& programFolder) {
    const QString beside = QString::fromStdString(programFolder);
    if (programFolder.empty() || HoldsCatalogue(beside)) {
        return programFolder;
    }
    const QString installed =
        QDir::cleanPath(beside + QLatin1Char('/') + QStringLiteral(BREVIA_DATA_FROM_BINDIR));
    if (HoldsCatalogue(installed)) {
        return installed.toStdString();
    }
    return programFolder;
}

std::string ProgramDataFolder() {
    return DataFolderFor(ExecutableFolder());
}

}  // namespace platform
