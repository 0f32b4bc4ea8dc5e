#include "app/EditLock.h"

#include <sys/stat.h>

#include "book/SharedDataFile.h"

namespace app {
namespace {

constexpr const char* kLockName = ".brevia-edit.lock";
constexpr const char* kRuntimeLockName = "Brevia Edit";
// The book's group may hold the lock; other users may not even open the file.
constexpr mode_t kLockMode = S_IRUSR | S_IWUSR | S_IRGRP;

std::optional<std::string> BookFolder() {
    const std::optional<std::string> book = book::GetBookPath();
    if (!book) {
        return std::nullopt;
    }
    const std::size_t slash = book->rfind('/');
    return slash == std::string::npos ? std::string(".") : book->substr(0, slash);
}

}  // namespace

bool AcquireEditLock(platform::SingleInstanceLock& lock, std::string* problem) {
    const std::optional<std::string> folder = BookFolder();
    struct stat info {};
    if (!folder || ::stat(folder->c_str(), &info) != 0) {
        if (lock.Acquire(kRuntimeLockName)) {
            return true;
        }
        if (problem != nullptr) {
            *problem = "cannot take the lock in the runtime folder";
        }
        return false;
    }
    // A folder that every user may write lets every user take the lock away.
    if (!S_ISDIR(info.st_mode) ||
        ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0)) {
        if (problem != nullptr) {
            *problem = "the book's folder " + *folder + " is open to every user";
        }
        return false;
    }
    const std::string path = *folder + "/" + kLockName;
    if (lock.AcquireFile(path, kLockMode)) {
        return true;
    }
    if (problem != nullptr) {
        *problem = "cannot take the lock " + path;
    }
    return false;
}

}  // namespace app
