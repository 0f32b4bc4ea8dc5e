#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// Runs the tool on the arguments after the program name; returns the exit code.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
