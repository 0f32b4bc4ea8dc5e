#include "platform/TempFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

namespace platform {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// Enough for a folder crowded with stale names; a name source that only repeats ends here.
constexpr int kAttempts = 100;
constexpr std::size_t kRandomLength = 8;

std::function<std::string()> g_nameSource;

std::string RandomPart() {
    static constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::array<unsigned char, kRandomLength> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::random_device device;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(device());
        }
    }
    std::string part;
    for (unsigned char byte : bytes) {
        part += kAlphabet[byte % kAlphabet.size()];
    }
    return part;
}

bool IsFolder(const char* path) {
    struct stat info {};
    return path != nullptr && *path != 0 && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

}  // namespace

std::optional<TempFile> TempFile::CreateIn(const std::string& folder, std::string_view prefix,
                                           std::string_view extension, std::string* error) {
    std::string base = folder;
    if (base.empty()) {
        base = ".";
    }
    if (base.back() != '/') {
        base += '/';
    }
    base += prefix;
    int lastErrno = EEXIST;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string path = base + FreshNamePart();
        path += extension;
        // O_EXCL fails on any existing name, a dangling link included; O_NOFOLLOW says so twice.
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
        if (fd >= 0) {
            // The umask may only take bits away, but a created file must not depend on it.
            ::fchmod(fd, kOwnerOnly);
            return TempFile(std::move(path), fd);
        }
        lastErrno = errno;
        if (lastErrno != EEXIST && lastErrno != EINTR) {
            break;
        }
    }
    SetError(error,
             "cannot create a temporary file in \"" + folder + "\": " + std::strerror(lastErrno));
    return std::nullopt;
}

TempFile::TempFile(TempFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

TempFile::~TempFile() {
    Close();
}

bool TempFile::Write(std::string_view bytes, std::string* error) {
    if (m_fd < 0) {
        SetError(error, "\"" + m_path + "\" is closed");
        return false;
    }
    return WriteAllBytes(m_fd, bytes, m_path, error);
}

bool TempFile::Close(std::string* error) {
    if (m_fd < 0) {
        return true;
    }
    const int result = ::close(std::exchange(m_fd, -1));
    if (result != 0 && errno != EINTR) {
        SetError(error, "cannot write \"" + m_path + "\": " + std::strerror(errno));
        return false;
    }
    return true;
}

void TempFile::Remove() {
    Close();
    if (!m_path.empty()) {
        ::unlink(m_path.c_str());
    }
}

std::string PreferredTempFolder(const std::string& asked) {
    const char* tmp = std::getenv("TMP");
    return IsFolder(tmp) ? std::string(tmp) : asked;
}

std::optional<TempFile> CreateTempFile(const std::string& asked, std::string_view prefix,
                                       std::string_view extension, std::string* error) {
    return TempFile::CreateIn(PreferredTempFolder(asked), prefix, extension, error);
}

std::string SystemTempFolder() {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed || folder.empty()) {
        return "/tmp";
    }
    return folder.string();
}

bool WriteAllBytes(int fd, std::string_view bytes, const std::string& path, std::string* error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetError(error, "cannot write \"" + path + "\": " + std::strerror(errno));
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int RemoveOwnFilesIn(
    int folder, const std::function<bool(const char* name, const struct stat& info)>& leftover) {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (dir == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (::fstatat(listed, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            !leftover(entry->d_name, info)) {
            continue;
        }
        if (::unlinkat(listed, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

std::string FreshNamePart() {
    return g_nameSource ? g_nameSource() : RandomPart();
}

void SetTempNameSource(std::function<std::string()> source) {
    g_nameSource = std::move(source);
}

}  // namespace platform
