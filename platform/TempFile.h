#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Fresh temporary files under names that nobody else can hold. A name is only ever used by
// creating the file exclusively: an existing file, or a link planted under the name, makes the
// creation try another name instead of opening what is there.
namespace platform {

class TempFile {
public:
    // Creates <folder>/<prefix><random><extension>, readable and writable by the owner only,
    // retrying with another name while the name is taken. Nothing, with `error` saying why, when
    // the folder cannot hold a new file.
    static std::optional<TempFile> CreateIn(const std::string& folder, std::string_view prefix,
                                            std::string_view extension,
                                            std::string* error = nullptr);

    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    // Closes the file and keeps it: the file is what the caller asked for.
    ~TempFile();

    const std::string& Path() const { return m_path; }
    // The open descriptor (read and write), or -1 once closed.
    int Descriptor() const { return m_fd; }

    // Writes all of `bytes`; false, with `error` set, when the file cannot take them.
    bool Write(std::string_view bytes, std::string* error = nullptr);
    // False when the file could not be closed cleanly.
    bool Close(std::string* error = nullptr);
    // Closes and deletes the file, for a result that could not be completed.
    void Remove();

private:
    TempFile(std::string path, int fd) : m_path(std::move(path)), m_fd(fd) {}

    std::string m_path;
    int m_fd = -1;
};

// The folder the C runtime would use for a temp name asked for in `asked`: the one named by the
// TMP environment variable when that is an existing folder, else `asked`.
std::string PreferredTempFolder(const std::string& asked);

// CreateIn in PreferredTempFolder(asked), the way the program names its temp files.
std::optional<TempFile> CreateTempFile(const std::string& asked, std::string_view prefix,
                                       std::string_view extension, std::string* error = nullptr);

// The system's folder for temporary files (TMPDIR and its kin, else /tmp).
std::string SystemTempFolder();

// Writes all of `bytes` to `fd`; false, with `error` naming `path`, when the file cannot take them.
bool WriteAllBytes(int fd, std::string_view bytes, const std::string& path,
                   std::string* error = nullptr);

// Removes from the open folder `folder` every regular file of this user that `leftover` accepts
// by its name and status; links and other users' files stay. Returns how many were removed.
int RemoveOwnFilesIn(
    int folder, const std::function<bool(const char* name, const struct stat& info)>& leftover);

// The random part of a fresh name, as CreateIn makes its names.
std::string FreshNamePart();

// Replaces the random part of the names, so that tests can plant a file under the next name.
// nullptr: random names again.
void SetTempNameSource(std::function<std::string()> source);

}  // namespace platform
