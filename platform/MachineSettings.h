#pragma once

#include <optional>
#include <string>

// The machine-wide settings of the program (organisation "Halvorn", application "Brevia"), read
// only: on Linux the file Halvorn/Brevia.conf in the system configuration folder (/etc/xdg), or
// Halvorn/Brevia.conf under the folder named by the environment variable BREVIA_SETTINGS_DIR, so
// that a trial run can bring its own. The program never writes them.
namespace platform {

// True when the settings file can be opened for reading, the counterpart of a registry key that
// opens: a file that exists but cannot be read counts as missing.
bool MachineSettingsOpen();

// A string value, or nothing when it is not set. The name ignores letter case.
std::optional<std::string> ReadMachineSetting(const std::string& name);

// How many snapshots of the book its folder keeps (the value SnapshotsKept): 0 keeps none, and a
// value that is not a whole number from 0 to 1000 counts as unset, which keeps 20.
int ReadSnapshotsKept();

// Points the system scope at another folder (tests); nullopt returns to the default.
void SetMachineSettingsFolder(std::optional<std::string> folder);

}  // namespace platform
