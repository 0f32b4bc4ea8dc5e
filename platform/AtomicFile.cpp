#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QSaveFile>

namespace platform {

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    const bool existed = QFile::exists(name);
    QSaveFile file(name);
    auto fail = [&](const QString& why) {
        if (error) {
            *error = why.toStdString();
        }
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    const auto size = static_cast<qint64>(bytes.size());
    // A write can fail only when the buffer is flushed; commit() would rename a short file.
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        return fail(file.errorString());
    }
    // Written by another user than the file's owner, the new file would otherwise take that
    // user's group, and the group that shares the book could lose its write access.
    if (existed) {
        struct stat info {};
        // Keeping it may not be allowed (a group the writer is not in); the write goes on.
        if (::stat(QFile::encodeName(name).constData(), &info) == 0 &&
            ::fchown(file.handle(), static_cast<uid_t>(-1), info.st_gid) != 0) {
            errno = 0;
        }
    } else {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther);
    }
    if (!file.commit()) {
        if (error) {
            *error = file.errorString().toStdString();
        }
        return false;
    }
    return true;
}

}  // namespace platform
