#pragma once

#include <optional>
#include <string>

#include "platform/SingleInstanceLock.h"

// The lock that keeps a second copy of the editor out. It lies in the book's folder, which only
// the book's group may write, and only its owner and group may open it: a lock in a folder open to
// every user would let anyone hold it and stop every start. Where the book's folder does not exist
// yet, the machine-wide runtime folder stands in.
namespace app {

// True when `lock` now holds the editor's lock. When it is false, `problem` (when given) says why
// in a line for the terminal, unless another holder has the lock (lock.AlreadyHeld()).
bool AcquireEditLock(platform::SingleInstanceLock& lock, std::string* problem = nullptr);

}  // namespace app
