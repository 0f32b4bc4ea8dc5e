#include "book/WorkingCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/SharedDataFile.h"
#include "platform/AtomicFile.h"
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
constexpr mode_t kSharedFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH;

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
// opened: a missing source elsewhere is not made. A file is made only where nothing lies, never
// through a link, and a header is written only into an empty file.
bool CreateMissingSource(const platform::FilePlace& place, Edition edition) {
    int fd = -1;
    if (UsesSharedFolder()) {
        if (!EnsureSharedDataFile("address.dat", platform::TextFile::Mode::ReadWriteExisting)) {
            return false;
        }
        fd = place.OpenRegular(O_RDWR);
    } else {
        fd = ::openat(place.Folder(), place.Name().c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kSharedFileMode);
        if (fd >= 0) {
            ::fchmod(fd, kSharedFileMode);
        } else if (errno == EEXIST) {
            fd = place.OpenRegular(O_RDWR);
        }
    }
    struct stat info {};
    platform::TextFile file;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !file.Adopt(fd)) {
        if (fd >= 0 && !file.IsOpen()) {
            ::close(fd);
        }
        return false;
    }
    const bool written = info.st_size != 0 || WriteHeader(file, edition);
    return file.Close() && written;
}

std::optional<std::string> CopyFolder() {
    if (UsesSharedFolder()) {
        return GetSharedProductFolder();
    }
    return platform::SystemTempFolder();
}

// Opens the source for reading. A link is followed only when `anyLink` says so, or as a place
// follows one: otherwise a member of the book's group could point the book at a file only the
// editor's user may read and have it published.
int OpenSource(const std::string& path, const platform::FilePlace* place, bool anyLink) {
    if (place != nullptr) {
        return place->OpenRegular(O_RDONLY);
    }
    if (anyLink) {
        return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    const std::optional<platform::FilePlace> resolved = platform::FilePlace::Resolve(path);
    return resolved ? resolved->OpenRegular(O_RDONLY) : -1;
}

// Writes the lines of the side into `copy` (anything with Write(bytes, error)). An empty source
// gives the header, so that the book joined from the copies always starts with one.
template <typename Copy>
bool CopySide(platform::TextFile& source, bool mailSide, Edition edition, Copy& copy,
              std::string& error) {
    const std::string_view leftOut = mailSide ? kPcTag : kMailTag;
    std::string block;
    std::string line;
    bool anyKept = false;
    while (source.ReadLine(line)) {
        const std::string_view tag = std::string_view(line).substr(0, kTagLength);
        if (tag.empty() || platform::MbsICmp(tag, leftOut) == 0) {
            continue;
        }
        block += line;
        block += "\r\n";
        anyKept = true;
        if (block.size() >= kWriteBlock) {
            if (!copy.Write(block, &error)) {
                return false;
            }
            block.clear();
        }
    }
    if (source.HadReadError()) {
        error = "the data file could not be read to its end";
        return false;
    }
    if (!anyKept) {
        block = HeaderText(edition);
    }
    return copy.Write(block, &error);
}

// A short mark of this computer: a folder shared by several computers holds copies whose
// process ids mean nothing here.
std::string HostTag() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        name[0] = 0;
    }
    std::uint32_t hash = 2166136261u;
    for (const char* c = name; *c != 0; ++c) {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    }
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
    return tag;
}

WorkingCopyResult Failed(std::string error) {
    WorkingCopyResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

std::string WorkingCopyPrefix(Side side, pid_t pid) {
    return std::string(side == Side::Mail ? kMailCopyPrefix : kPcCopyPrefix) + std::to_string(pid) +
           "@" + HostTag() + "-";
}

WorkingCopyResult PrepareWorkingCopy(const std::string& sourcePath, Side side, Edition edition,
                                     const WorkingCopyOptions& options) {
    if (options.createMissing) {
        std::optional<platform::FilePlace> named;
        const platform::FilePlace* place = options.sourcePlace;
        if (place == nullptr) {
            named = platform::FilePlace::OfName(sourcePath);
            place = named ? &*named : nullptr;
        }
        if (place == nullptr || (!place->IdentityNow() && !CreateMissingSource(*place, edition))) {
            return Failed("cannot create \"" + sourcePath + "\"");
        }
    }
    // The source is opened before the copy is made, so that an unreadable one leaves nothing.
    platform::TextFile source;
    const int sourceFd = OpenSource(sourcePath, options.sourcePlace, options.followAnyLink);
    const std::optional<platform::FileIdentity> sourceIdentity = platform::IdentityOf(sourceFd);
    if (!sourceIdentity || !source.Adopt(sourceFd)) {
        if (sourceFd >= 0 && !sourceIdentity) {
            ::close(sourceFd);
        }
        return Failed("cannot read \"" + sourcePath + "\"");
    }
    const bool mailSide = side == Side::Mail;
    std::string error;
    if (options.into != nullptr) {
        // The caller's replacement leaves nothing behind if this or anything after it fails.
        if (!CopySide(source, mailSide, edition, *options.into, error)) {
            return Failed(error);
        }
        WorkingCopyResult result;
        result.path = options.into->Path();
        result.source = *sourceIdentity;
        return result;
    }
    const std::optional<std::string> folder = options.folder ? options.folder : CopyFolder();
    if (!folder) {
        return Failed("no shared folder is known for the working copies");
    }
    const std::string prefix = WorkingCopyPrefix(side, ::getpid());
    // A folder asked for by name is used as it is; the program's own folder yields to TMP.
    std::optional<platform::TempFile> copy =
        options.folder ? platform::TempFile::CreateIn(*folder, prefix, ".tmp", &error)
                       : platform::CreateTempFile(*folder, prefix, ".tmp", &error);
    if (!copy) {
        return Failed(error);
    }
    const std::optional<platform::FileIdentity> made = platform::IdentityOf(copy->Descriptor());
    if (!made || !CopySide(source, mailSide, edition, *copy, error) || !copy->Close(&error)) {
        copy->Remove();
        return Failed(error.empty() ? "cannot write \"" + copy->Path() + "\"" : error);
    }
    WorkingCopyResult result;
    result.path = copy->Path();
    result.copy = *made;
    result.source = *sourceIdentity;
    return result;
}

namespace {

// The process id of a copy of this computer named as WorkingCopyPrefix names it; nothing for a
// name of another form or of another computer sharing the folder.
std::optional<pid_t> CopyOwnerProcess(std::string_view name) {
    constexpr std::string_view kExtension = ".tmp";
    if (!(name.starts_with(kMailCopyPrefix) || name.starts_with(kPcCopyPrefix)) ||
        !name.ends_with(kExtension)) {
        return std::nullopt;
    }
    name.remove_prefix(std::string_view(kMailCopyPrefix).size());
    long pid = 0;
    std::size_t digits = 0;
    // Nine digits hold every process id the system hands out.
    for (; digits < name.size() && digits < 9 && name[digits] >= '0' && name[digits] <= '9';
         ++digits) {
        pid = pid * 10 + (name[digits] - '0');
    }
    const std::string host = "@" + HostTag() + "-";
    if (digits == 0 || pid <= 0 || name.substr(digits, host.size()) != host) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

bool ProcessIsGone(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int RemoveLeftoverWorkingCopies(const std::optional<std::string>& folder) {
    const std::optional<std::string> asked = folder ? folder : CopyFolder();
    if (!asked) {
        return 0;
    }
    const std::string scanned = folder ? *folder : platform::PreferredTempFolder(*asked);
    const int listed = ::open(scanned.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return 0;
    }
    // Only this user's plain files: another user's copy, or a link, is not ours to clear.
    const int removed =
        platform::RemoveOwnFilesIn(listed, [](const char* name, const struct stat&) {
            const std::optional<pid_t> pid = CopyOwnerProcess(name);
            return pid && ProcessIsGone(*pid);
        });
    ::close(listed);
    return removed;
}

}  // namespace book
