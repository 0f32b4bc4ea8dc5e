#include "book/Snapshots.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "platform/TempFile.h"
#include "platform/TextFile.h"

namespace book {
namespace {

constexpr std::string_view kPrefix = "address-";
constexpr std::string_view kExtension = ".dat";
constexpr std::size_t kTimeLength = 16;  // 20270103T042456Z
// A name taken (two replacements in one second) moves the snapshot on by a second, this often.
constexpr int kNameAttempts = 60;
constexpr mode_t kFolderMode = S_ISGID | S_IRWXU | S_IRWXG;
constexpr mode_t kSnapshotMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;

std::function<std::time_t()> g_clock;

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::optional<std::string> UserName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_name);
}

std::string ThisUser() {
    return UserName(::geteuid()).value_or(std::to_string(::geteuid()));
}

// Whether the account `uid` belongs to `group`: a member of the book's group may write the book
// itself, so a snapshots folder of theirs is trusted as far as the book is.
bool IsMemberOf(uid_t uid, gid_t group) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    if (found->pw_gid == group) {
        return true;
    }
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            return false;
        }
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Copies `source` from its start into `target`, a piece at a time.
bool CopyFile(int source, int target, std::string* error) {
    char buffer[64 * 1024];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(source, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            SetError(error, SystemError("cannot read the book"));
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!platform::WriteAllBytes(target,
                                     std::string_view(buffer, static_cast<std::size_t>(got)),
                                     "snapshot", error)) {
            return false;
        }
        offset += got;
    }
}

// The UTC time a snapshot's name holds.
std::optional<std::time_t> TimeOfName(std::string_view fileName) {
    if (!ParseSnapshotFileName(fileName)) {
        return std::nullopt;
    }
    const std::string stamp(fileName.substr(kPrefix.size(), kTimeLength));
    struct tm utc {};
    utc.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
    utc.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
    utc.tm_mday = std::stoi(stamp.substr(6, 2));
    utc.tm_hour = std::stoi(stamp.substr(9, 2));
    utc.tm_min = std::stoi(stamp.substr(11, 2));
    utc.tm_sec = std::stoi(stamp.substr(13, 2));
    return ::timegm(&utc);
}

int CountSide(int folder, const std::string& name, Edition edition, Side side) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    platform::TextFile file;
    if (!file.Adopt(fd)) {
        return -1;
    }
    GroupTable groups(edition);
    DataFile reader(groups);
    reader.SetTouchesSharedFile(false);
    const int count = reader.CountEntries(file, side);
    return file.HadReadError() ? -1 : count;
}

}  // namespace

void SetSnapshotClock(std::function<std::time_t()> clock) {
    g_clock = std::move(clock);
}

std::string SnapshotFileName(std::time_t time, std::string_view user) {
    struct tm utc {};
    ::gmtime_r(&time, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string name = std::string(kPrefix) + stamp + "-";
    for (char c : user) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        name += plain ? c : '_';
    }
    if (user.empty()) {
        name += '_';
    }
    return name + std::string(kExtension);
}

std::optional<SnapshotInfo> ParseSnapshotFileName(std::string_view fileName) {
    if (fileName.size() <= kPrefix.size() + kTimeLength + 1 + kExtension.size() ||
        !fileName.starts_with(kPrefix) || !fileName.ends_with(kExtension)) {
        return std::nullopt;
    }
    const std::string_view stamp = fileName.substr(kPrefix.size(), kTimeLength);
    if (!IsDigits(stamp.substr(0, 8)) || stamp[8] != 'T' || !IsDigits(stamp.substr(9, 6)) ||
        stamp[15] != 'Z' || fileName[kPrefix.size() + kTimeLength] != '-') {
        return std::nullopt;
    }
    SnapshotInfo info;
    info.fileName = std::string(fileName);
    info.time = std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
                std::string(stamp.substr(6, 2)) + " " + std::string(stamp.substr(9, 2)) + ":" +
                std::string(stamp.substr(11, 2)) + ":" + std::string(stamp.substr(13, 2));
    const std::size_t userStart = kPrefix.size() + kTimeLength + 1;
    info.user =
        std::string(fileName.substr(userStart, fileName.size() - userStart - kExtension.size()));
    return info;
}

std::optional<SnapshotFolder> SnapshotFolder::Open(const platform::FilePlace& book, bool create,
                                                   std::string* error) {
    const std::string path =
        (book.FolderPath() == "/" ? "" : book.FolderPath()) + "/" + kSnapshotFolderName;
    struct stat bookFolder {};
    if (::fstat(book.Folder(), &bookFolder) != 0) {
        SetError(error, SystemError("cannot open the folder \"" + book.FolderPath() + "\""));
        return std::nullopt;
    }
    const bool made =
        create && ::mkdirat(book.Folder(), kSnapshotFolderName, S_IRWXU | S_IRWXG) == 0;
    if (create && !made && errno != EEXIST) {
        SetError(error, SystemError("cannot make the folder \"" + path + "\""));
        return std::nullopt;
    }
    // Never through a link: one there may lead anywhere its maker chose.
    const int fd = ::openat(book.Folder(), kSnapshotFolderName,
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, errno == ELOOP || errno == ENOTDIR
                            ? "\"" + path + "\" is not a folder"
                            : SystemError("cannot open the folder \"" + path + "\""));
        return std::nullopt;
    }
    SnapshotFolder folder(fd, path, bookFolder.st_gid);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        SetError(error, SystemError("cannot open the folder \"" + path + "\""));
        return std::nullopt;
    }
    // Anything others could write may hold what they put there, ours included unless just made.
    const bool openToOthers = (info.st_mode & S_IWOTH) != 0 ||
                              ((info.st_mode & S_IWGRP) != 0 && info.st_gid != bookFolder.st_gid);
    if (openToOthers && !(made && info.st_uid == ::geteuid())) {
        SetError(error, "\"" + path + "\" may be written by users outside the book's group");
        return std::nullopt;
    }
    if (info.st_uid == ::geteuid()) {
        // Ours, just made or made before: shared like the book, with nobody else.
        if (info.st_gid != bookFolder.st_gid &&
            ::fchown(fd, static_cast<uid_t>(-1), bookFolder.st_gid) != 0) {
            errno = 0;  // a group this user is not in: the folder stays this user's own
        }
        if ((info.st_mode & 07777) != kFolderMode && ::fchmod(fd, kFolderMode) != 0) {
            SetError(error, SystemError("cannot share the folder \"" + path + "\""));
            return std::nullopt;
        }
        return folder;
    }
    const bool trustedOwner = info.st_uid == 0 || info.st_uid == bookFolder.st_uid ||
                              IsMemberOf(info.st_uid, bookFolder.st_gid);
    if (!trustedOwner) {
        SetError(error, "\"" + path + "\" belongs to a user outside the book's group");
        return std::nullopt;
    }
    return folder;
}

SnapshotFolder::SnapshotFolder(SnapshotFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_path(std::move(other.m_path)),
      m_group(other.m_group) {}

SnapshotFolder& SnapshotFolder::operator=(SnapshotFolder&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_group = other.m_group;
    }
    return *this;
}

SnapshotFolder::~SnapshotFolder() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::optional<std::string> SnapshotFolder::Keep(int source, std::string* error) const {
    return KeepWith([source](int fd, std::string* why) { return CopyFile(source, fd, why); },
                    error);
}

std::optional<std::string> SnapshotFolder::Keep(std::string_view bytes, std::string* error) const {
    return KeepWith(
        [bytes](int fd, std::string* why) {
            return platform::WriteAllBytes(fd, bytes, "snapshot", why);
        },
        error);
}

std::optional<std::string> SnapshotFolder::KeepWith(
    const std::function<bool(int fd, std::string* error)>& fill, std::string* error) const {
    // Unnamed until it is whole, so that a kill leaves nothing; else a fresh name of our own.
    std::string tempName;
    static const bool canNameUnnamed = ::access("/proc/self/fd", X_OK) == 0;
    int fd = canNameUnnamed ? ::openat(m_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR)
                            : -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tempName = ".snapshot-new-" + platform::FreshNamePart();
        fd = ::openat(m_fd, tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        SetError(error, SystemError("cannot make a snapshot in \"" + m_path + "\""));
        return std::nullopt;
    }
    const auto drop = [&](const std::string& why) -> std::optional<std::string> {
        SetError(error, why);
        ::close(fd);
        if (!tempName.empty()) {
            ::unlinkat(m_fd, tempName.c_str(), 0);
        }
        return std::nullopt;
    };
    if (std::string why; !fill(fd, &why)) {
        return drop(why);
    }
    // The book's group, as the book has it; a group this user is not in leaves the user's own.
    if (::fchown(fd, static_cast<uid_t>(-1), m_group) != 0) {
        errno = 0;
    }
    if (::fchmod(fd, kSnapshotMode) != 0 || ::fsync(fd) != 0) {
        return drop(SystemError("cannot write a snapshot in \"" + m_path + "\""));
    }
    // Names sort as the snapshots were made: one in the same second as the newest (or a little
    // behind a clock that ran ahead) comes after it, never in the place of one pruned before.
    std::time_t now = g_clock ? g_clock() : std::time(nullptr);
    const std::vector<std::string> names = SnapshotNames();
    if (const std::optional<std::time_t> newest =
            names.empty() ? std::nullopt : TimeOfName(names.front());
        newest && *newest >= now && *newest - now < kNameAttempts) {
        now = *newest + 1;
    }
    const std::string user = ThisUser();
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = SnapshotFileName(now + attempt, user);
        // A link never replaces a name: what lies there stays.
        const int linked =
            tempName.empty()
                ? ::linkat(AT_FDCWD, self.c_str(), m_fd, name.c_str(), AT_SYMLINK_FOLLOW)
                : ::linkat(m_fd, tempName.c_str(), m_fd, name.c_str(), 0);
        if (linked == 0) {
            ::close(fd);
            if (!tempName.empty()) {
                ::unlinkat(m_fd, tempName.c_str(), 0);
            }
            ::fsync(m_fd);
            return name;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return drop(SystemError("cannot name a snapshot in \"" + m_path + "\""));
}

std::vector<std::string> SnapshotFolder::SnapshotNames() const {
    std::vector<std::pair<std::string, std::string>> found;  // time text, name
    const int listing = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return {};
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<SnapshotInfo> info = ParseSnapshotFileName(entry->d_name);
        struct stat status {};
        if (info && ::fstatat(m_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            found.emplace_back(info->time, info->fileName);
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a > b; });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& [time, name] : found) {
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<SnapshotInfo> SnapshotFolder::List(Edition edition) const {
    std::vector<SnapshotInfo> snapshots;
    for (const std::string& name : SnapshotNames()) {
        SnapshotInfo info = *ParseSnapshotFileName(name);
        info.mailEntries = CountSide(m_fd, name, edition, Side::Mail);
        info.pcEntries = CountSide(m_fd, name, edition, Side::Pc);
        snapshots.push_back(std::move(info));
    }
    return snapshots;
}

int SnapshotFolder::Prune(int kept, const std::string& spare) const {
    const std::vector<std::string> names = SnapshotNames();
    int removed = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(kept, 0)); i < names.size(); ++i) {
        if (names[i] != spare) {
            removed += ::unlinkat(m_fd, names[i].c_str(), 0) == 0 ? 1 : 0;
        }
    }
    return removed;
}

std::optional<std::vector<SnapshotInfo>> ListBookSnapshots(const platform::FilePlace& book,
                                                           Edition edition, std::string* error) {
    struct stat info {};
    if (::fstatat(book.Folder(), kSnapshotFolderName, &info, AT_SYMLINK_NOFOLLOW) != 0 &&
        errno == ENOENT) {
        return std::vector<SnapshotInfo>();
    }
    const std::optional<SnapshotFolder> folder = SnapshotFolder::Open(book, false, error);
    if (!folder) {
        return std::nullopt;
    }
    return folder->List(edition);
}

std::optional<platform::FilePlace> SnapshotFolder::PlaceOf(const std::string& fileName) const {
    if (!ParseSnapshotFileName(fileName)) {
        return std::nullopt;
    }
    return platform::FilePlace::InFolder(m_fd, m_path, fileName);
}

}  // namespace book
