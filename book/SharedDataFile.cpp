#include "book/SharedDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FilePlace.h"
#include "platform/MachineSettings.h"
#include "platform/SystemFacts.h"

namespace book {
namespace {

std::optional<std::string> ProductFolderIn(platform::SharedFolder folder) {
    std::optional<std::string> root = platform::GetSharedFolderPath(folder);
    if (!root) {
        return std::nullopt;
    }
    return *root + "/" + platform::kProductSubfolder;
}

constexpr mode_t kSharedFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH;

}  // namespace

int GetOsKind() {
    const platform::OsVersion version = platform::GetOsVersion();
    if (version.isNt && version.major < 5) {
        return 3;
    }
    if (version.major == 5) {
        return 1;
    }
    if (version.major == 6) {
        return 2;
    }
    return 0;
}

std::optional<std::string> GetDataFilePath() {
    std::optional<std::string> folder;
    switch (platform::GetOsVersion().major) {
        case 5:
            folder = ProductFolderIn(platform::SharedFolder::CommonDocuments);
            break;
        case 6:
            folder = ProductFolderIn(platform::SharedFolder::CommonAppData);
            break;
        default:
            folder = platform::ReadMachineSetting("InstallPath");
            break;
    }
    if (!folder || folder->empty()) {
        return std::nullopt;
    }
    return *folder + "/address.dat";
}

std::optional<std::string> GetBookPath() {
    if (std::optional<std::string> path = GetDataFilePath()) {
        return path;
    }
    // Without a known location the book still has a home: the all-users folder.
    if (std::optional<std::string> folder =
            ProductFolderIn(platform::SharedFolder::CommonAppData)) {
        return *folder + "/address.dat";
    }
    return std::nullopt;
}

std::optional<std::string> GetSharedProductFolder() {
    switch (GetOsKind()) {
        case 1:
            return ProductFolderIn(platform::SharedFolder::CommonDocuments);
        case 2:
            return ProductFolderIn(platform::SharedFolder::CommonAppData);
        default:
            return std::nullopt;
    }
}

std::optional<platform::TextFile> EnsureSharedDataFile(std::string_view fileName,
                                                       platform::TextFile::Mode mode) {
    std::optional<std::string> folder = GetSharedProductFolder();
    if (!folder) {
        return std::nullopt;
    }
    while (!fileName.empty() && (fileName.front() == '/' || fileName.front() == '\\')) {
        fileName.remove_prefix(1);
    }
    std::optional<platform::FilePlace> place =
        platform::FilePlace::OfName(*folder + "/" + std::string(fileName));
    if (!place) {
        return std::nullopt;
    }

    // Open or create, in the folder held and never through a link that someone put there; a file
    // we create gets the shared mode whatever the umask says.
    int fd = ::openat(place->Folder(), place->Name().c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kSharedFileMode);
    if (fd >= 0) {
        ::fchmod(fd, kSharedFileMode);
    } else if (errno == EEXIST) {
        fd = place->OpenRegular(O_RDWR);
    }
    if (fd < 0) {
        return std::nullopt;
    }
    // The stream is of the file made or found, opened again only for a narrower mode.
    if (mode == platform::TextFile::Mode::Read) {
        ::close(fd);
        fd = place->OpenRegular(O_RDONLY);
    } else if (mode == platform::TextFile::Mode::CreateOrEmpty && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    platform::TextFile file;
    if (!file.Adopt(fd)) {
        return std::nullopt;
    }
    return file;
}

}  // namespace book
