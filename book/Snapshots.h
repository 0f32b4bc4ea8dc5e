#pragma once

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/AddressEntry.h"
#include "platform/FilePlace.h"

// Snapshots of the book: before the book is replaced (Apply, the import of a data file), the book
// that goes is kept as snapshots/address-<UTC time>-<user>.dat in the book's folder, and only the
// newest few are kept. The folder is shared by the book's editors, so everything here goes through
// descriptors: the snapshots folder is never reached through a link, one made by someone outside
// the book's group is refused, and a snapshot is written unnamed (or under a fresh name of our own)
// and then linked under its name, which is never replaced.
namespace book {

inline constexpr const char* kSnapshotFolderName = "snapshots";

struct SnapshotInfo {
    std::string fileName;  // within the snapshots folder
    std::string time;      // UTC, "2027-01-03 04:24:56"
    std::string user;      // who replaced the book
    int mailEntries = 0;   // entry lines of each side; -1 when the file cannot be read
    int pcEntries = 0;
};

// The name of a snapshot made at `time` (UTC) by `user`; characters a file name should not carry
// are written as '_'.
std::string SnapshotFileName(std::time_t time, std::string_view user);
// The time ("2027-01-03 04:24:56") and user a snapshot's name holds; nothing for another name.
std::optional<SnapshotInfo> ParseSnapshotFileName(std::string_view fileName);

class SnapshotFolder {
public:
    // The snapshots folder of the book's folder, held open. With `create` a missing one is made
    // (the book folder's group, no access for others). Nothing, with `error` saying why, when it
    // is missing (without `create`), a link or no folder, writable by others, or made by someone
    // who is neither root, the owner of the book's folder nor a member of its group.
    static std::optional<SnapshotFolder> Open(const platform::FilePlace& book, bool create,
                                              std::string* error = nullptr);

    SnapshotFolder(const SnapshotFolder&) = delete;
    SnapshotFolder& operator=(const SnapshotFolder&) = delete;
    SnapshotFolder(SnapshotFolder&& other) noexcept;
    SnapshotFolder& operator=(SnapshotFolder&& other) noexcept;
    ~SnapshotFolder();

    const std::string& Path() const { return m_path; }

    // A new snapshot holding what `source` (an open file, read from its start) holds, or `bytes`.
    // The name taken is returned; a name already there is never replaced (a later second is taken).
    std::optional<std::string> Keep(int source, std::string* error = nullptr) const;
    std::optional<std::string> Keep(std::string_view bytes, std::string* error = nullptr) const;

    // Every snapshot, newest first, its entries counted for the edition. Links and other files
    // are left out.
    std::vector<SnapshotInfo> List(Edition edition) const;
    // Removes all but the newest `kept` and `spare`; returns how many went.
    int Prune(int kept, const std::string& spare = {}) const;
    // The place of a snapshot in this folder, for reading it.
    std::optional<platform::FilePlace> PlaceOf(const std::string& fileName) const;

private:
    SnapshotFolder(int fd, std::string path, gid_t group)
        : m_fd(fd), m_path(std::move(path)), m_group(group) {}
    std::optional<std::string> KeepWith(const std::function<bool(int fd, std::string* error)>& fill,
                                        std::string* error) const;
    // Names of snapshots, newest first.
    std::vector<std::string> SnapshotNames() const;

    int m_fd = -1;
    std::string m_path;
    gid_t m_group = 0;  // the book folder's group, which every snapshot is given
};

// The snapshots of the book at `book`, newest first: none when its folder has no snapshots folder;
// nothing, with `error` saying why, when the snapshots folder is refused (SnapshotFolder::Open).
std::optional<std::vector<SnapshotInfo>> ListBookSnapshots(const platform::FilePlace& book,
                                                           Edition edition,
                                                           std::string* error = nullptr);

// For tests: the time and the user a snapshot is named by; empty: the clock and this user.
void SetSnapshotClock(std::function<std::time_t()> clock);

}  // namespace book
