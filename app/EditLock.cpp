#include "app/EditLock.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "book/SharedDataFile.h"
#include "platform/PathName.h"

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
    return platform::FolderOf(*book);
}

std::string GroupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry != nullptr && entry->gr_name != nullptr ? std::string(entry->gr_name)
                                                         : std::to_string(gid);
}

// Fills in the refusal of a lock that could not be had at `path` in `folder`.
void Refuse(const platform::SingleInstanceLock& lock, const std::string& folder, gid_t group,
            const std::string& path, EditLockRefusal* refusal) {
    if (refusal == nullptr) {
        return;
    }
    refusal->folder = folder;
    refusal->group = GroupName(group);
    if (lock.AlreadyHeld()) {
        refusal->reason = EditLockRefusal::Reason::Held;
        refusal->holder = lock.Holder();
        refusal->line = "the book is being edited: another copy holds the lock " + path;
        if (refusal->holder) {
            refusal->line += " (process " + std::to_string(refusal->holder->pid) + ")";
        }
        return;
    }
    const int error = lock.OpenError();
    refusal->reason = error == EACCES || error == EROFS ? EditLockRefusal::Reason::NotAllowed
                                                        : EditLockRefusal::Reason::Unsafe;
    refusal->line = "cannot take the lock " + path + ": " + std::strerror(error != 0 ? error : EIO);
    if (refusal->reason == EditLockRefusal::Reason::NotAllowed) {
        refusal->line += " (only the group " + refusal->group + " may edit the book)";
    }
}

}  // namespace

bool AcquireEditLock(platform::SingleInstanceLock& lock, EditLockRefusal* refusal) {
    const std::optional<std::string> folder = BookFolder();
    struct stat info {};
    if (!folder || ::stat(folder->c_str(), &info) != 0) {
        if (lock.Acquire(kRuntimeLockName)) {
            return true;
        }
        const std::string runtime = platform::RuntimeFolder().value_or(std::string());
        struct stat runtimeInfo {};
        const gid_t group = ::stat(runtime.c_str(), &runtimeInfo) == 0 ? runtimeInfo.st_gid : 0;
        Refuse(lock, runtime, group, platform::RuntimeLockPath(kRuntimeLockName).value_or(runtime),
               refusal);
        if (refusal != nullptr && !lock.AlreadyHeld() && lock.OpenError() == 0) {
            refusal->reason = EditLockRefusal::Reason::Unsafe;
            refusal->line = "cannot take the lock: no safe runtime folder";
        }
        return false;
    }
    // A folder that every user may write lets every user take the lock away.
    if (!S_ISDIR(info.st_mode) ||
        ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0)) {
        if (refusal != nullptr) {
            refusal->reason = EditLockRefusal::Reason::Unsafe;
            refusal->folder = *folder;
            refusal->group = GroupName(info.st_gid);
            refusal->line = "the book's folder " + *folder + " is open to every user";
        }
        return false;
    }
    const std::string path = *folder + "/" + kLockName;
    if (lock.AcquireFile(path, kLockMode)) {
        return true;
    }
    Refuse(lock, *folder, info.st_gid, path, refusal);
    return false;
}

}  // namespace app
