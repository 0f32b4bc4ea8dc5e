#pragma once

#include "framework/CommandIds.h"

class QMenu;
class QWidget;

namespace framework {
class CommandSet;
}
namespace platform {
class LanguageResources;
}

// The main list's context menu: New Address, New Group, Edit, Delete, Copy and Paste, each under
// its command's own text (the resources hold a text for each, as for the menu's items), grayed
// exactly when the window's command is, and running the command's one handler.
namespace ui {

inline constexpr int kListContextCommands[] = {
    framework::ID_EDIT_NEW_ADDRESS, framework::ID_EDIT_NEW_GROUP, framework::ID_EDIT_ENTRY,
    framework::ID_DELETE_ENTRY,     framework::ID_EDIT_COPY,      framework::ID_EDIT_PASTE,
};

// A new menu of the commands as they stand now (the caller shows it and owns it). `texts` gives
// the text of a command the window's menu does not carry.
QMenu* MakeListContextMenu(framework::CommandSet& commands,
                           const platform::LanguageResources* texts, QWidget* parent);

}  // namespace ui
