#pragma once

#include <string>

namespace bench {

// A private temp folder that both shared folders are pointed at, with the product folder made in
// it, so that a benchmark never meets the machine's book. The folder goes with the object; a
// folder that cannot be made ends the program.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* program);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_folder; }
    std::string FilePath(const std::string& name) const { return m_folder + "/" + name; }

private:
    std::string m_folder;
};

// Writes the bytes to the file through the atomic replacement; a failure ends the program.
void WriteFileOrExit(const std::string& path, const std::string& bytes);

}  // namespace bench
