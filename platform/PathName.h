#pragma once

#include <string>

// The folder part and the name part of a path, taken from its text alone: nothing is looked up.
namespace platform {

// What comes before the last '/': "/" for a name at the root, "." for a bare name (or an empty
// path), "a/b" for "a/b/" (whose name part is empty).
std::string FolderOf(const std::string& path);

// FolderOf(path), and in `name` what follows the last '/' (the whole path when it holds none).
void SplitFilePath(const std::string& path, std::string& folder, std::string& name);

}  // namespace platform
