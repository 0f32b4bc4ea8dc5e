#pragma once

#include <string>

namespace fuzz {

// A private folder for the run, removed at exit. The shared folders and the machine settings are
// pointed into it so that no input can reach the real book or settings.
const std::string& SandboxFolder();

// Creates the folder and redirects the process-wide folders; call once from LLVMFuzzerInitialize.
void EnterSandbox();

// Fails the run with a message when a property does not hold.
void Require(bool holds, const char* what);

}  // namespace fuzz
