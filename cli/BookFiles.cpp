#include "cli/BookFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>

#include "platform/FileIdentity.h"
#include "platform/PathName.h"
#include "platform/TextFile.h"

namespace cli {

bool IsReadableInput(const std::string& path) {
    return platform::IsReadableFile(path);
}

bool IsSameName(const std::string& a, const std::string& b) {
    const std::filesystem::path first(a);
    const std::filesystem::path second(b);
    if (first.filename() != second.filename()) {
        return false;
    }
    return a == b || IsSameFile(platform::FolderOf(a), platform::FolderOf(b));
}

bool IsSameFile(const std::string& a, const std::string& b) {
    const std::optional<platform::FileIdentity> first = platform::IdentityOfPath(a);
    const std::optional<platform::FileIdentity> second = platform::IdentityOfPath(b);
    return first && second && first->IsSameFile(*second);
}

std::string CannotReadText(const std::string& path) {
    std::string reason = "not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        reason = std::strerror(errno);
    } else if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        reason = std::strerror(EISDIR);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return "cannot read \"" + path + "\": " + reason;
}

std::string CannotWriteText(const std::string& path) {
    // The file is replaced by a new one beside it: the folder must let this user add a name.
    const std::string folder = platform::FolderOf(path);
    std::string reason = "the file could not be replaced";
    struct stat info {};
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = std::strerror(errno);
    } else if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
        reason = std::strerror(errno);
    }
    return "cannot write \"" + path + "\": " + reason;
}

void ReadBookText(const std::string& path, std::optional<book::Side> side, book::Edition edition,
                  book::BookText& text) {
    // A file that cannot be read is an empty book, as the reader has always taken it.
    text.Bytes().Open(path);
    text.Parse(edition, side);
}

std::vector<std::int32_t> SharedGroupNumbers(std::span<const book::EntryView> entries) {
    std::set<std::int32_t> mail;
    std::set<std::int32_t> pc;
    for (const book::EntryView& entry : entries) {
        if (entry.kind == book::MailGroup) {
            mail.insert(entry.regNo);
        } else if (entry.kind == book::PcGroup) {
            pc.insert(entry.regNo);
        }
    }
    std::vector<std::int32_t> shared;
    std::set_intersection(mail.begin(), mail.end(), pc.begin(), pc.end(),
                          std::back_inserter(shared));
    return shared;
}

}  // namespace cli
