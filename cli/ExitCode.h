#pragma once

namespace cli {

// The tool's exit codes: scripts tell a refused command line from a failed operation.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,  // the operation ran and did not succeed (a write that failed)
    kExitUsage = 2,   // nothing was done: bad arguments, an unreadable input, an unencodable text
};

}  // namespace cli
