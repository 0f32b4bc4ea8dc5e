#include "platform/PathName.h"

namespace platform {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void SplitFilePath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = FolderOf(path);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
