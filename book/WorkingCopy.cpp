#include "book/WorkingCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/SharedDataFile.h"
#include "platform/MultiByte.h"
#include "platform/TempFile.h"
#include "platform/TextFile.h"

namespace book {
namespace {

constexpr std::size_t kTagLength = 8;
constexpr std::string_view kMailTag = "[MAIL_AD";
constexpr std::string_view kPcTag = "[PC_ADDR";
// Lines are gathered and written in blocks of about this size.
constexpr std::size_t kWriteBlock = 64 * 1024;

bool UsesSharedFolder() {
    const int kind = GetOsKind();
    return kind == 1 || kind == 2;
}

bool WriteHeader(platform::TextFile& file, Edition edition) {
    const std::string text = HeaderText(edition);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        if (!file.WriteLine(rest.substr(0, end))) {
            return false;
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
    return true;
}

// A missing source becomes a book holding only the header. On the shared-folder systems the
// shared data file is made first, with its shared permissions, and the source is then only
// opened: a missing source elsewhere is not made.
bool CreateMissingSource(const std::string& path, Edition edition) {
    platform::TextFile file;
    if (UsesSharedFolder()) {
        if (!EnsureSharedDataFile("address.dat", platform::TextFile::Mode::ReadWriteExisting)) {
            return false;
        }
        if (!file.Open(path, platform::TextFile::Mode::ReadWriteExisting)) {
            return false;
        }
    } else if (!file.Open(path, platform::TextFile::Mode::CreateOrEmpty)) {
        return false;
    }
    const bool written = WriteHeader(file, edition);
    return file.Close() && written;
}

std::optional<std::string> CopyFolder() {
    if (UsesSharedFolder()) {
        return GetSharedProductFolder();
    }
    return platform::SystemTempFolder();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Opens the source for reading. A link is followed only when `anyLink` says so, or when it points
// into its own folder at a file of the link's owner: otherwise a member of the book's group could
// point the book at a file only the editor's user may read and have it published.
int OpenSource(const std::string& path, bool anyLink) {
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    if (anyLink) {
        return ::open(path.c_str(), kFlags);
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        return -1;
    }
    if (!S_ISLNK(link.st_mode)) {
        return ::open(path.c_str(), kFlags | O_NOFOLLOW);
    }
    char target[PATH_MAX];
    char folder[PATH_MAX];
    if (::realpath(path.c_str(), target) == nullptr ||
        ::realpath(FolderOf(path).c_str(), folder) == nullptr ||
        FolderOf(target) != std::string(folder)) {
        return -1;
    }
    const int fd = ::open(target, kFlags | O_NOFOLLOW);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || info.st_uid != link.st_uid)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

WorkingCopyResult Failed(std::string error) {
    WorkingCopyResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

WorkingCopyResult PrepareWorkingCopy(const std::string& sourcePath, int side, Edition edition,
                                     const WorkingCopyOptions& options) {
    if (options.createMissing && !platform::IsReadableFile(sourcePath) &&
        !CreateMissingSource(sourcePath, edition)) {
        return Failed("cannot create \"" + sourcePath + "\"");
    }
    // The source is opened before the copy is made, so that an unreadable one leaves nothing.
    platform::TextFile source;
    const int sourceFd = OpenSource(sourcePath, options.followAnyLink);
    const std::optional<platform::FileIdentity> sourceIdentity = platform::IdentityOf(sourceFd);
    if (!sourceIdentity || !source.Adopt(sourceFd)) {
        if (sourceFd >= 0 && !sourceIdentity) {
            ::close(sourceFd);
        }
        return Failed("cannot read \"" + sourcePath + "\"");
    }
    const std::optional<std::string> folder = options.folder ? options.folder : CopyFolder();
    if (!folder) {
        return Failed("no shared folder is known for the working copies");
    }

    const bool mailSide = side == SideMail;
    const std::string_view leftOut = mailSide ? kPcTag : kMailTag;
    std::string error;
    const char* prefix = mailSide ? kMailCopyPrefix : kPcCopyPrefix;
    // A folder asked for by name is used as it is; the program's own folder yields to TMP.
    std::optional<platform::TempFile> copy =
        options.folder ? platform::TempFile::CreateIn(*folder, prefix, ".tmp", &error)
                       : platform::CreateTempFile(*folder, prefix, ".tmp", &error);
    if (!copy) {
        return Failed(error);
    }

    std::string block;
    std::string line;
    bool written = true;
    bool anyKept = false;
    while (written && source.ReadLine(line)) {
        const std::string_view tag = std::string_view(line).substr(0, kTagLength);
        if (tag.empty() || platform::MbsICmp(tag, leftOut) == 0) {
            continue;
        }
        block += line;
        block += "\r\n";
        anyKept = true;
        if (block.size() >= kWriteBlock) {
            written = copy->Write(block, &error);
            block.clear();
        }
    }
    if (written && source.HadReadError()) {
        error = "the data file could not be read to its end";
        written = false;
    }
    if (!anyKept) {
        block = HeaderText(edition);
    }
    const std::optional<platform::FileIdentity> made =
        written ? platform::IdentityOf(copy->Descriptor()) : std::nullopt;
    if (!written || !made || !copy->Write(block, &error) || !copy->Close(&error)) {
        copy->Remove();
        return Failed(error.empty() ? "cannot write \"" + copy->Path() + "\"" : error);
    }
    WorkingCopyResult result;
    result.path = copy->Path();
    result.copy = *made;
    result.source = *sourceIdentity;
    return result;
}

}  // namespace book
