#pragma once

#include <optional>
#include <string>

#include "platform/FileIdentity.h"

// Where a file lives: its folder, held open, and its name there. A name in a folder that others
// may write can be replaced by anything at any moment, a link to one of our own files included;
// everything done to the file afterwards goes through the folder's descriptor and the name, so
// that no lookup of the path can be led elsewhere, and nothing is ever written through a link.
namespace platform {

class FilePlace {
public:
    // The place of `path`. A link at the name is followed only when it belongs to root or to this
    // user and leads in one step to a regular file of the link's owner in the link's own folder;
    // any other link is not followed, so its name is the place (read, it is refused; replaced,
    // the link goes and what it pointed to stays). Nothing, with `error` saying why, when the
    // folder cannot be opened.
    static std::optional<FilePlace> Resolve(const std::string& path, std::string* error = nullptr);
    // The name itself, whatever lies there.
    static std::optional<FilePlace> OfName(const std::string& path, std::string* error = nullptr);
    // The name in a folder already held open (`folder` stays the caller's; the place holds its
    // own descriptor of it), for a folder that was itself opened without following a link.
    static std::optional<FilePlace> InFolder(int folder, std::string folderPath, std::string name);

    FilePlace(const FilePlace&) = delete;
    FilePlace& operator=(const FilePlace&) = delete;
    FilePlace(FilePlace&& other) noexcept;
    FilePlace& operator=(FilePlace&& other) noexcept;
    ~FilePlace();

    int Folder() const { return m_folder; }
    const std::string& FolderPath() const { return m_folderPath; }
    const std::string& Name() const { return m_name; }
    // The folder's path and the name, for messages.
    std::string Path() const;

    // What lies at the name now, never through a link; nothing when nothing does.
    std::optional<FileIdentity> IdentityNow() const;
    // Opens the regular file at the name with `flags` (O_NOFOLLOW and O_CLOEXEC added); -1 for a
    // link, a folder, a device or nothing.
    int OpenRegular(int flags) const;
    // Whether the folder's path still leads to the folder held: a folder moved away or replaced is
    // no longer where the file was meant to live.
    bool FolderStillNamed() const;

private:
    FilePlace(int folder, std::string folderPath, std::string name);

    int m_folder = -1;
    std::string m_folderPath;
    std::string m_name;
};

}  // namespace platform
