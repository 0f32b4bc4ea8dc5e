#pragma once

#include <QString>

#include "framework/CommandIds.h"

// The shape of the main window's menu and toolbar and the program's icon. Their texts are the
// language resources' (platform/LanguageResources.h names the keys); only the shape is fixed here.
namespace app {

// Menu resource 128, walked in order: a Popup opens a submenu (its title key is "menu/128/" + the
// positions of the open popups joined by '/'), End closes it, a Command is an item with the text
// of "command/<id>", a Separator a line.
struct MenuEntry {
    enum Kind { Popup, End, Command, Separator };
    Kind kind;
    int commandId = 0;
};

inline constexpr MenuEntry kMainMenu[] = {
    {MenuEntry::Popup},  // ﾌｧｲﾙ
    {MenuEntry::Command, framework::ID_FILE_APPLY},
    {MenuEntry::Separator},
    {MenuEntry::Popup},  // インポート
    {MenuEntry::Command, framework::ID_FILE_IMPORT},
    {MenuEntry::Command, framework::ID_FILE_CSV_IMPORT},
    {MenuEntry::End},
    {MenuEntry::Command, framework::ID_FILE_SAVE_AS},
    {MenuEntry::Command, framework::ID_FILE_EXPORT_CSV},
    {MenuEntry::Command, framework::ID_FILE_RESTORE_SNAPSHOT},
    {MenuEntry::Separator},
    {MenuEntry::Command, framework::ID_FILE_PRINT_PREVIEW},
    {MenuEntry::Command, framework::ID_FILE_PRINT},
    {MenuEntry::Separator},
    {MenuEntry::Command, framework::ID_APP_EXIT},
    {MenuEntry::End},
    {MenuEntry::Popup},  // 編集
    {MenuEntry::Command, framework::ID_EDIT_UNDO},
    {MenuEntry::Command, framework::ID_EDIT_REDO},
    {MenuEntry::Separator},
    {MenuEntry::Popup},  // 新規作成
    {MenuEntry::Command, framework::ID_EDIT_NEW_ADDRESS},
    {MenuEntry::Command, framework::ID_EDIT_NEW_GROUP},
    {MenuEntry::End},
    {MenuEntry::Separator},
    {MenuEntry::Command, framework::ID_EDIT_COPY},
    {MenuEntry::Command, framework::ID_EDIT_PASTE},
    {MenuEntry::End},
    {MenuEntry::Popup},  // 表示
    {MenuEntry::Command, framework::ID_VIEW_MAIL_SIDE},
    {MenuEntry::Command, framework::ID_VIEW_PC_SIDE},
    {MenuEntry::Separator},
    {MenuEntry::Command, framework::ID_VIEW_TOOLBAR},
    {MenuEntry::Command, framework::ID_VIEW_STATUS_BAR},
    {MenuEntry::End},
    {MenuEntry::Popup},  // ﾍﾙﾌﾟ
    {MenuEntry::Command, framework::ID_HELP_FINDER},
    {MenuEntry::Separator},
    {MenuEntry::Command, framework::ID_APP_ABOUT},
    {MenuEntry::End},
};

// The separator among the toolbar's buttons.
inline constexpr int kToolbarSeparator = 0;

// Buttons of toolbar resource 128 in order. Each button's image is ToolbarImagePath(id).
inline constexpr int kMainToolbar[] = {
    framework::ID_FILE_IMPORT,
    framework::ID_FILE_APPLY,
    kToolbarSeparator,
    framework::ID_EDIT_NEW_ADDRESS,
    framework::ID_EDIT_NEW_GROUP,
    framework::ID_EDIT_ENTRY,
    framework::ID_DELETE_ENTRY,
    kToolbarSeparator,
    framework::ID_VIEW_MAIL_SIDE,
    framework::ID_VIEW_PC_SIDE,
    kToolbarSeparator,
    framework::ID_CONTEXT_HELP,
};

// The program's icon, beside the row icons of ui/RowIcons.h in the Qt resources.
inline constexpr int kProgramIconId = 128;

QString ToolbarImagePath(int commandId);

}  // namespace app
