#include "cli/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/TempFile.h"

namespace cli {

bool WriteOutputFile(const std::string& target, std::string_view bytes, const char* prefix,
                     std::string& error) {
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    std::optional<platform::TempFile> file =
        platform::TempFile::CreateIn(folder, prefix, ".tmp", &error);
    if (!file) {
        return false;
    }
    if (!file->Write(bytes, &error) || !file->Close(&error)) {
        file->Remove();
        return false;
    }
    if (std::rename(file->Path().c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        file->Remove();
        return false;
    }
    return true;
}

}  // namespace cli
