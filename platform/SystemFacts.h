#pragma once

#include <optional>
#include <string>

// Facts of the system that the book's locations depend on. The program was written for a system
// that reports a major version and two all-users folders; here the version is 6 unless configured,
// and the two folders are configurable roots:
//   BREVIA_OS_VERSION        major version reported (default 6)
//   BREVIA_COMMON_APPDATA    all-users application-data folder (default /var/lib)
//   BREVIA_COMMON_DOCUMENTS  all-users documents folder (default /srv)
// Tests set them in-process with the Set... functions, which take precedence.
namespace platform {

struct OsVersion {
    bool isNt = true;
    int major = 6;
};

OsVersion GetOsVersion();
void SetOsVersion(std::optional<OsVersion> version);  // nullopt: back to the configured one

enum class SharedFolder {
    CommonAppData = 35,
    CommonDocuments = 46,
};

// The folder's path, without a trailing slash; empty when it is configured empty.
std::optional<std::string> GetSharedFolderPath(SharedFolder folder);
void SetSharedFolderPath(SharedFolder folder, std::optional<std::string> path);

// The program's own folder within the shared folders. The old system spelled it in two letter
// cases on a case-blind file system; here it is one folder with one spelling.
inline constexpr const char* kProductSubfolder = "Halvorn/Brevia";

}  // namespace platform
