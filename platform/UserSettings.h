#pragma once

#include <memory>
#include <optional>
#include <string>

class QSettings;

// The settings of the user who runs the program (window place, column widths): the file
// Halvorn/Brevia.conf in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). They
// are the user's own and never the machine's: nothing here reads or writes the machine settings
// file of MachineSettings.h, and the machine file is not a fallback for them.
namespace platform {

// The user's settings, read on open and written when the object goes (or on sync).
std::unique_ptr<QSettings> OpenUserSettings();

// The path of the file OpenUserSettings opens.
std::string UserSettingsPath();

// Points the user's settings at Halvorn/Brevia.conf under another folder (tests); nullopt returns
// to the user's configuration folder.
void SetUserSettingsFolder(std::optional<std::string> folder);

}  // namespace platform
