#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Named objects that every copy of the program on this computer must see, whoever runs it, live in
// one machine-wide runtime folder:
//   BREVIA_RUNTIME_DIR    when set (tests, unusual systems); used only when it is safe (below)
//   /run/lock, /var/lock  the system's folder for lock files: root-owned, sticky and writable by
//                         every user on most systems, and emptied at boot
//   /tmp/brevia-runtime   made sticky and writable by every user when neither of the above is
// The default is the first folder open to every user, so the choice depends on the folders alone,
// never on who asks: two users always meet in the same folder. A folder is used only when nobody
// but an entry's owner can remove or replace that entry: it is sticky, or only root or this user
// can write to it.
namespace platform {

// The runtime folder, without a trailing slash; nothing when no safe folder exists.
std::optional<std::string> RuntimeFolder();

// A folder of that name that only this user may enter, for what one user's programs share among
// themselves (their windows): in $XDG_RUNTIME_DIR when that is this user's and closed to others,
// else "<name>-<uid>" in the runtime folder. BREVIA_RUNTIME_DIR, when set, takes the place of both.
// A folder is made mode 0700; one that is there is used only when it is this user's and no link,
// and is closed to others when it was not. Nothing when no such folder can be had (another user
// made the name first).
std::optional<std::string> UserRuntimeSubfolder(const std::string& name);

// A name made fit for one file name: ASCII letters, digits, '-' and '_' stay, every other byte
// (spaces, slashes, dots, UTF-8) becomes %XX, so no name can reach outside its folder.
std::string EncodeObjectName(std::string_view name);
// The file in the runtime folder that SingleInstanceLock::Acquire(name) locks; none without a
// runtime folder or a name.
std::optional<std::string> RuntimeLockPath(const std::string& name);

// Who holds a lock, as the kernel's list of locks tells it.
struct LockHolder {
    pid_t pid = 0;
    uid_t uid = 0;
    // When the holding process started; nothing when that cannot be read.
    std::optional<std::time_t> since;
};

// The single-instance lock: an advisory lock (flock) on the file "brevia-<name>.lock" of the
// runtime folder, held through an open descriptor. The kernel drops it when the process ends,
// however it ends, so a crash never blocks the next start. The file is made readable by all and
// is never removed (removing it would let two copies lock two different files). Holding it needs
// only read access: a file that another user made is locked through a read-only descriptor. A
// symbolic link, a special file or an unsafe folder is refused.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock();

    // True when this object now holds the lock. False when another holder has it (AlreadyHeld)
    // or when the lock file cannot be opened at all.
    bool Acquire(const std::string& name);
    // The same on a lock file at `path`, in a folder the caller has checked. A new file gets
    // `mode`; an existing one that more users may open than `mode` admits is narrowed to it when
    // it is ours and refused when it is not, since whoever can open it can hold the lock.
    bool AcquireFile(const std::string& path, mode_t mode = 0644);

    bool IsHeld() const { return m_fd >= 0; }
    // True after an Acquire that failed because another open of the file, in this process or
    // another, holds the lock.
    bool AlreadyHeld() const { return m_alreadyHeld; }
    // The errno of an Acquire that could not open the lock file (EACCES: this user may not open
    // or make it), EPERM for a file refused for its owner or mode; 0 otherwise.
    int OpenError() const { return m_openError; }
    // After an Acquire that found the lock held: its holder, when the process is visible here.
    std::optional<LockHolder> Holder() const;

    void Release();

private:
    int m_fd = -1;
    bool m_alreadyHeld = false;
    int m_openError = 0;
    // The file found held, to find its holder.
    dev_t m_heldDevice = 0;
    ino_t m_heldInode = 0;
};

}  // namespace platform
