#include "fuzz/FuzzSandbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/MachineSettings.h"
#include "platform/SystemFacts.h"

namespace fuzz {
namespace {

std::string g_folder;

void RemoveSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

const std::string& SandboxFolder() {
    return g_folder;
}

void EnterSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevia-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("brevia fuzz: cannot create the sandbox folder");
        std::abort();
    }
    g_folder = pattern;
    std::atexit(RemoveSandbox);

    // The book's own folder exists in both roots, so the shared-file paths run as in use.
    for (const char* root : {"appdata", "documents"}) {
        std::filesystem::create_directories(g_folder + "/" + root + "/" +
                                            platform::kProductSubfolder);
    }
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, g_folder + "/appdata");
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, g_folder + "/documents");
    platform::SetMachineSettingsFolder(g_folder + "/settings");
    platform::SetOsVersion(platform::OsVersion{true, 6});
}

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "brevia fuzz: property failed: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzz
