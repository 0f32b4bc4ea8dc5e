#pragma once

#include <string>

// Where the running program lives; its catalogue, language resources and help sit beside it.
namespace platform {

// The absolute path of the running executable, links resolved; empty when the system does not
// tell.
std::string ExecutablePath();

// The folder of ExecutablePath, without a trailing slash ("/" for a program at the root); empty
// when the path is unknown.
std::string ExecutableFolder();

}  // namespace platform
