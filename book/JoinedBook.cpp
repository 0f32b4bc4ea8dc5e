#include "book/JoinedBook.h"

#include <sys/stat.h>

#include <QFile>

#include "book/SharedDataFile.h"
#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

namespace {

// Every line of the file with CR LF, from line `first` (0-based) on.
std::optional<std::string> ReadLines(const std::string& path, int first) {
    platform::TextFile file;
    if (!file.Open(path, platform::TextFile::Mode::Read)) {
        return std::nullopt;
    }
    std::string text;
    std::string line;
    for (int index = 0; file.ReadLine(line); ++index) {
        if (index >= first) {
            text += line;
            text += "\r\n";
        }
    }
    if (file.HadReadError()) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ReadBytes(const std::string& path) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

// Group members may write the shared book; nobody else may.
void MakeGroupWritable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        ::chmod(path.c_str(),
                (info.st_mode & 07777 & ~S_IWOTH) | S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
    }
}

}  // namespace

std::optional<std::string> JoinWorkingCopies(const std::string& mailPath, const std::string& pcPath,
                                             std::string* error) {
    std::optional<std::string> mail = ReadBytes(mailPath);
    std::optional<std::string> pc = mail ? ReadLines(pcPath, 1) : std::nullopt;
    if (!mail || !pc) {
        if (error != nullptr) {
            *error = "cannot read \"" + (mail ? pcPath : mailPath) + "\"";
        }
        return std::nullopt;
    }
    // A mail file made by hand may lack its last line end; the PC lines must not run into it.
    if (!mail->empty() && mail->back() != '\n') {
        *mail += "\r\n";
    }
    return *mail + *pc;
}

bool CopyTextFileForEveryone(const std::string& source, const std::string& target,
                             std::string_view appended, std::string* error) {
    std::optional<std::string> text = ReadLines(source, 0);
    if (!text) {
        if (error != nullptr) {
            *error = "cannot read \"" + source + "\"";
        }
        return false;
    }
    *text += appended;
    std::string why;
    if (!platform::ReplaceFileAtomically(target, *text, &why)) {
        if (error != nullptr) {
            *error = "cannot write \"" + target + "\": " + why;
        }
        return false;
    }
    MakeGroupWritable(target);
    return true;
}

bool WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                     const std::string& target, std::string* error) {
    // The all-users documents kind copies the mail copy line by line into a file every user of
    // the group may write, with the PC lines in the same replacement.
    if (book::GetOsKind() == 1) {
        std::optional<std::string> pc = ReadLines(pcPath, 1);
        if (!pc) {
            if (error != nullptr) {
                *error = "cannot read \"" + pcPath + "\"";
            }
            return false;
        }
        return CopyTextFileForEveryone(mailPath, target, *pc, error);
    }
    std::optional<std::string> joined = JoinWorkingCopies(mailPath, pcPath, error);
    if (!joined) {
        return false;
    }
    std::string why;
    if (!platform::ReplaceFileAtomically(target, *joined, &why)) {
        if (error != nullptr) {
            *error = "cannot write \"" + target + "\": " + why;
        }
        return false;
    }
    return true;
}
