#include "book/JoinedBook.h"

#include <vector>

#include "book/SharedDataFile.h"
#include "book/VersionedJoin.h"
#include "platform/AtomicFile.h"
#include "platform/LineSource.h"
#include "platform/TextFile.h"

namespace {

bool OpenCopy(const CopyOpener& open, const std::string& path, platform::TextFile& file) {
    return open ? open(path, file) : file.Open(path, platform::TextFile::Mode::Read);
}

// The lines as the reader takes them (CR LF, LF or a lone CR), each with its own end.
std::vector<book::CopyLine> SplitKeepingEnds(std::string_view bytes) {
    std::vector<book::CopyLine> lines;
    while (!bytes.empty()) {
        std::size_t length = 0;
        std::size_t consumed = 0;
        platform::SplitFirstLine(bytes, true, length, consumed);
        lines.push_back(
            {std::string(bytes.substr(0, length)), bytes.substr(length, consumed - length)});
        bytes.remove_prefix(consumed);
    }
    return lines;
}

std::optional<std::string> ReadBytes(const std::string& path, const CopyOpener& open,
                                     std::string_view emptyCopy) {
    platform::TextFile file;
    std::string bytes;
    if (!OpenCopy(open, path, file) || !file.ReadRest(bytes)) {
        return std::nullopt;
    }
    if (bytes.empty()) {
        bytes = emptyCopy;
    }
    return bytes;
}

// Every line of the file, without its line end.
std::optional<std::vector<std::string>> ReadLines(const std::string& path, const CopyOpener& open,
                                                  std::string_view emptyCopy) {
    platform::TextFile file;
    if (!OpenCopy(open, path, file)) {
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
    if (lines.empty()) {
        for (book::CopyLine& copied : SplitKeepingEnds(emptyCopy)) {
            lines.push_back(std::move(copied.text));
        }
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

bool Write(const platform::FilePlace& target, const std::string& text, platform::ReplaceMode mode,
           std::string* error, platform::FileIdentity* written) {
    std::string why;
    if (!platform::ReplaceFileAtomically(target, text, mode, &why, written)) {
        if (error != nullptr) {
            *error = "cannot write \"" + target.Path() + "\": " + why;
        }
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> JoinWorkingCopies(const std::string& mailPath, const std::string& pcPath,
                                             std::string* error, const CopyOpener& open,
                                             std::string_view emptyCopy) {
    const std::optional<std::string> mail = ReadBytes(mailPath, open, emptyCopy);
    const std::optional<std::vector<std::string>> pc =
        mail ? ReadLines(pcPath, open, emptyCopy) : std::nullopt;
    if (!mail || !pc) {
        SayCannotRead(mail ? pcPath : mailPath, error);
        return std::nullopt;
    }
    return book::JoinVersionedCopies(SplitKeepingEnds(*mail), *pc);
}

bool WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                     const platform::FilePlace& target, std::string* error, const CopyOpener& open,
                     platform::FileIdentity* written, std::string_view emptyCopy) {
    // The all-users documents kind copies the mail copy line by line into a file every user of
    // the group may write (group-writable, never world-writable), with the PC lines in the same
    // replacement.
    if (book::GetOsKind() == 1) {
        const std::optional<std::vector<std::string>> mail = ReadLines(mailPath, open, emptyCopy);
        const std::optional<std::vector<std::string>> pc =
            mail ? ReadLines(pcPath, open, emptyCopy) : std::nullopt;
        if (!mail || !pc) {
            SayCannotRead(mail ? pcPath : mailPath, error);
            return false;
        }
        return Write(target, book::JoinVersionedCopies(WithLineEnds(*mail), *pc),
                     platform::ReplaceMode::Shared, error, written);
    }
    std::optional<std::string> joined = JoinWorkingCopies(mailPath, pcPath, error, open, emptyCopy);
    return joined && Write(target, *joined, platform::ReplaceMode::Keep, error, written);
}

bool WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                     const std::string& target, std::string* error, const CopyOpener& open,
                     platform::FileIdentity* written, std::string_view emptyCopy) {
    std::string why;
    const std::optional<platform::FilePlace> place = platform::FilePlace::Resolve(target, &why);
    if (!place) {
        if (error != nullptr) {
            *error = "cannot write \"" + target + "\": " + why;
        }
        return false;
    }
    return WriteJoinedBook(mailPath, pcPath, *place, error, open, written, emptyCopy);
}
