#include "book/JoinedBook.h"

#include <sys/stat.h>

#include <vector>

#include <QFile>

#include "book/SharedDataFile.h"
#include "book/VersionedJoin.h"
#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

namespace {

// Every line of the file, without its line end.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    platform::TextFile file;
    if (!file.Open(path, platform::TextFile::Mode::Read)) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line)) {
        lines.push_back(line);
    }
    if (file.HadReadError()) {
        return std::nullopt;
    }
    return lines;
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

// The lines as the reader takes them (up to LF, one CR before it dropped), each with its own end.
std::vector<book::CopyLine> SplitKeepingEnds(std::string_view bytes) {
    std::vector<book::CopyLine> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view text = bytes.substr(0, lf);
        std::string_view end;
        if (lf != std::string_view::npos) {
            end = text.ends_with('\r') ? "\r\n" : "\n";
            if (text.ends_with('\r')) {
                text.remove_suffix(1);
            }
        }
        lines.push_back({std::string(text), end});
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    return lines;
}

std::vector<book::CopyLine> WithLineEnds(const std::vector<std::string>& lines) {
    std::vector<book::CopyLine> copied;
    copied.reserve(lines.size());
    for (const std::string& line : lines) {
        copied.push_back({line, "\r\n"});
    }
    return copied;
}

void SayCannotRead(const std::string& path, std::string* error) {
    if (error != nullptr) {
        *error = "cannot read \"" + path + "\"";
    }
}

// Group members may write the shared book; nobody else may.
void MakeGroupWritable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        ::chmod(path.c_str(),
                (info.st_mode & 07777 & ~S_IWOTH) | S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
    }
}

// One replacement of `target`, left group-writable and never world-writable.
bool WriteForEveryone(const std::string& target, const std::string& text, std::string* error) {
    std::string why;
    if (!platform::ReplaceFileAtomically(target, text, &why)) {
        if (error != nullptr) {
            *error = "cannot write \"" + target + "\": " + why;
        }
        return false;
    }
    MakeGroupWritable(target);
    return true;
}

}  // namespace

std::optional<std::string> JoinWorkingCopies(const std::string& mailPath, const std::string& pcPath,
                                             std::string* error) {
    const std::optional<std::string> mail = ReadBytes(mailPath);
    const std::optional<std::vector<std::string>> pc = mail ? ReadLines(pcPath) : std::nullopt;
    if (!mail || !pc) {
        SayCannotRead(mail ? pcPath : mailPath, error);
        return std::nullopt;
    }
    return book::JoinVersionedCopies(SplitKeepingEnds(*mail), *pc);
}

bool CopyTextFileForEveryone(const std::string& source, const std::string& target,
                             std::string_view appended, std::string* error) {
    std::optional<std::vector<std::string>> lines = ReadLines(source);
    if (!lines) {
        SayCannotRead(source, error);
        return false;
    }
    std::string text;
    for (const std::string& line : *lines) {
        text += line;
        text += "\r\n";
    }
    text += appended;
    return WriteForEveryone(target, text, error);
}

bool WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                     const std::string& target, std::string* error) {
    // The all-users documents kind copies the mail copy line by line into a file every user of
    // the group may write, with the PC lines in the same replacement.
    if (book::GetOsKind() == 1) {
        const std::optional<std::vector<std::string>> mail = ReadLines(mailPath);
        const std::optional<std::vector<std::string>> pc = mail ? ReadLines(pcPath) : std::nullopt;
        if (!mail || !pc) {
            SayCannotRead(mail ? pcPath : mailPath, error);
            return false;
        }
        return WriteForEveryone(target, book::JoinVersionedCopies(WithLineEnds(*mail), *pc), error);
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
