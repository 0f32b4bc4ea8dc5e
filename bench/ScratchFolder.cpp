#include "bench/ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/SystemFacts.h"

namespace bench {

ScratchFolder::ScratchFolder(const char* program) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(program) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("cannot create a temp folder");
        std::exit(1);
    }
    m_folder = pattern;
    std::filesystem::create_directories(m_folder + "/" + platform::kProductSubfolder);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, m_folder);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, m_folder);
    platform::SetOsVersion(platform::OsVersion{true, 6});
}

ScratchFolder::~ScratchFolder() {
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void WriteFileOrExit(const std::string& path, const std::string& bytes) {
    if (!platform::ReplaceFileAtomically(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace bench
