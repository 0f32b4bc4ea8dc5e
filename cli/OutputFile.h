#pragma once

#include "platform/OutputFile.h"

namespace cli {

// The tool's outputs are written as the editor writes its exports.
using platform::WriteOutputFile;

}  // namespace cli
