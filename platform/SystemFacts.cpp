#include "platform/SystemFacts.h"

#include <cstdlib>

#include "platform/CRuntime.h"

namespace platform {
namespace {

std::optional<OsVersion> g_version;
std::optional<std::string> g_appData;
std::optional<std::string> g_documents;

std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    std::string path = value != nullptr ? value : fallback;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

OsVersion GetOsVersion() {
    if (g_version) {
        return *g_version;
    }
    OsVersion version;
    if (const char* value = std::getenv("BREVIA_OS_VERSION"); value != nullptr && *value != 0) {
        version.major = Atol(value);
    }
    return version;
}

void SetOsVersion(std::optional<OsVersion> version) {
    g_version = version;
}

std::optional<std::string> GetSharedFolderPath(SharedFolder folder) {
    std::string path;
    switch (folder) {
        case SharedFolder::CommonAppData:
            path = g_appData ? *g_appData : FromEnvironment("BREVIA_COMMON_APPDATA", "/var/lib");
            break;
        case SharedFolder::CommonDocuments:
            path = g_documents ? *g_documents : FromEnvironment("BREVIA_COMMON_DOCUMENTS", "/srv");
            break;
    }
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

void SetSharedFolderPath(SharedFolder folder, std::optional<std::string> path) {
    (folder == SharedFolder::CommonAppData ? g_appData : g_documents) = std::move(path);
}

}  // namespace platform
