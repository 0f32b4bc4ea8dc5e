#include "platform/ModulePath.h"

#include <unistd.h>

#include <vector>

#include "platform/PathName.h"

namespace platform {

std::string ExecutablePath() {
    // readlink does not say whether it cut the path short: grow until the path fits.
    std::vector<char> buffer(256);
    while (buffer.size() <= 65536) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    return path.empty() ? std::string() : FolderOf(path);
}

}  // namespace platform
