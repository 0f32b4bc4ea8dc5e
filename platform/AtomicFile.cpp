#include "platform/AtomicFile.h"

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
    if (!existed) {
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
