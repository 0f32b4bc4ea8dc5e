#pragma once

#include <optional>
#include <string>

#include "platform/SingleInstanceLock.h"

// The lock that keeps a second copy of the editor out. It lies in the book's folder, which only
// the book's group may write, and only its owner and group may open it: a lock in a folder open to
// every user would let anyone hold it and stop every start. Where the book's folder does not exist
// yet, the machine-wide runtime folder stands in.
namespace app {

// Why the lock could not be had.
struct EditLockRefusal {
    enum class Reason {
        Held,        // another copy holds it
        NotAllowed,  // this user may not open or make the lock: not one of the book's group
        Unsafe,      // the folder is open to every user, the lock file is not the editor's, or
                     // no safe runtime folder exists
    };
    Reason reason = Reason::Held;
    // The folder the lock lies in, and its group's name (numeric when it has none).
    std::string folder;
    std::string group;
    // The copy that holds it, when the kernel shows it (Held only).
    std::optional<platform::LockHolder> holder;
    // A line for the terminal.
    std::string line;
};

// True when `lock` now holds the editor's lock; otherwise `refusal` (when given) says why.
bool AcquireEditLock(platform::SingleInstanceLock& lock, EditLockRefusal* refusal = nullptr);

}  // namespace app
