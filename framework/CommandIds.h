#pragma once

// Command ids of the main window's menu, accelerators and toolbar. The values are fixed: help
// context ids are derived from them (0x10000 + id), and the list view's own buttons share 1013 and
// 1015.
namespace framework {

// File menu.
constexpr int ID_FILE_NEW = 57600;  // Ctrl+N; no handler
constexpr int ID_FILE_IMPORT = 57601;
constexpr int ID_FILE_APPLY = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT = 57607;  // Ctrl+P; printing of the view
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_CSV_IMPORT = 32791;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_FILE_EXPORT_CSV = 32792;
constexpr int ID_FILE_RESTORE_SNAPSHOT = 32793;

// Edit menu and the list's commands.
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;  // Ctrl+X, Shift+Delete; no handler
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;  // Ctrl+Z, Alt+Backspace
constexpr int ID_EDIT_REDO = 57644;  // Ctrl+Y, Ctrl+Shift+Z
constexpr int ID_EDIT_NEW_ADDRESS = 32789;
constexpr int ID_EDIT_NEW_GROUP = 32790;
constexpr int ID_EDIT_ENTRY = 1013;
constexpr int ID_DELETE_ENTRY = 1015;

// View menu.
constexpr int ID_VIEW_MAIL_SIDE = 32771;
constexpr int ID_VIEW_PC_SIDE = 32772;
constexpr int ID_VIEW_ALL = 32775;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Pane switching (F6, Shift+F6); no handler.
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

// Help.
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_HELP_FINDER = 57667;
constexpr int ID_CONTEXT_HELP = 57669;  // Shift+F1
constexpr int ID_HELP = 57670;
constexpr int ID_DEFAULT_HELP = 57671;

}  // namespace framework
