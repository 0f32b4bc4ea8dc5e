#pragma once

#include <cstdint>

// The numbers of the messages the program shows, each once. A number is the key of its text in
// the message catalogue (and in the built-in texts of the Traditional Chinese edition).
namespace ui::message {

// The list's commands.
inline constexpr std::uint32_t kDeleteSelected = 1000;  // asks before deleting the selected rows
inline constexpr std::uint32_t kBookFull = 1001;        // the side holds its most entries (%1)
inline constexpr std::uint32_t kGroupFull = 1002;       // the group holds its most members (%1)
inline constexpr std::uint32_t kNothingSelected = 1003;
inline constexpr std::uint32_t kOneAtATime = 1004;  // only one row can be edited at a time

// The editors' checks of what was entered.
inline constexpr std::uint32_t kNoName = 1005;
inline constexpr std::uint32_t kNameTooLong = 1006;
inline constexpr std::uint32_t kInvalidCharacters = 1007;
inline constexpr std::uint32_t kAddressPartOutOfRange = 1008;
inline constexpr std::uint32_t kInvalidPcAddress = 1009;
inline constexpr std::uint32_t kNoAddress = 1010;
inline constexpr std::uint32_t kGroupHasNoMembers = 1011;
inline constexpr std::uint32_t kNameInUse = 1012;
inline constexpr std::uint32_t kNumberInUse = 1013;
inline constexpr std::uint32_t kPasswordsDiffer = 1014;
inline constexpr std::uint32_t kNoNumber = 1015;
inline constexpr std::uint32_t kNoFolderNumber = 1016;
inline constexpr std::uint32_t kNumberOutOfRange = 1017;
inline constexpr std::uint32_t kFolderNumberOutOfRange = 1018;

// Files.
inline constexpr std::uint32_t kFileNotValid = 1019;
inline constexpr std::uint32_t kSaveAsQuestion = 1020;
inline constexpr std::uint32_t kSaveOnCloseQuestion = 1021;
inline constexpr std::uint32_t kWorkingCopiesFailed = 1100;
inline constexpr std::uint32_t kBookNotWritten = 1101;
inline constexpr std::uint32_t kStoreFailed = 1102;
inline constexpr std::uint32_t kBookChangedQuestion = 1103;
inline constexpr std::uint32_t kHelpMissing = 1104;
inline constexpr std::uint32_t kBookNotRead = 1109;
inline constexpr std::uint32_t kBookNotKept = 1110;  // what a side holds beyond its limits

// Why the editor does not start.
inline constexpr std::uint32_t kEditedBy = 1105;
inline constexpr std::uint32_t kEditedElsewhere = 1106;
inline constexpr std::uint32_t kNotAllowed = 1107;
inline constexpr std::uint32_t kUnsafeFolder = 1108;

// The message boxes' captions.
inline constexpr std::uint32_t kErrorCaption = 214;
inline constexpr std::uint32_t kNoticeCaption = 215;

// The main window.
inline constexpr std::uint32_t kCsvFileCommand = 100;  // menu texts replaced at start-up
inline constexpr std::uint32_t kMailSideCommand = 101;
inline constexpr std::uint32_t kPcSideCommand = 102;
inline constexpr std::uint32_t kAppTitle = 200;

// The editors' titles.
inline constexpr std::uint32_t kNewMailAddressTitle = 201;
inline constexpr std::uint32_t kEditMailAddressTitle = 202;
inline constexpr std::uint32_t kNewPcAddressTitle = 203;
inline constexpr std::uint32_t kEditPcAddressTitle = 204;
inline constexpr std::uint32_t kNewMailGroupTitle = 205;
inline constexpr std::uint32_t kEditMailGroupTitle = 206;
inline constexpr std::uint32_t kNewPcGroupTitle = 207;
inline constexpr std::uint32_t kEditPcGroupTitle = 208;
inline constexpr std::uint32_t kAddPcAddressesTitle = 209;
inline constexpr std::uint32_t kAddMailAddressesTitle = 210;
inline constexpr std::uint32_t kChangePasswordTitle = 211;
inline constexpr std::uint32_t kAssignCsvFieldsTitle = 212;
inline constexpr std::uint32_t kConfirmImportTitle = 213;

// The editors' labels and buttons.
inline constexpr std::uint32_t kAvailableAddressesLabel = 300;
inline constexpr std::uint32_t kGroupMembersLabel = 301;
inline constexpr std::uint32_t kDisplayNameLabel = 302;
inline constexpr std::uint32_t kNumberLabel = 303;
inline constexpr std::uint32_t kMailAddressLabel = 304;
inline constexpr std::uint32_t kPcAddressLabel = 305;
inline constexpr std::uint32_t kFolderNumberLabel = 306;
inline constexpr std::uint32_t kCommentLabel = 307;
inline constexpr std::uint32_t kAddButton = 308;
inline constexpr std::uint32_t kDeleteButton = 309;
inline constexpr std::uint32_t kChangePasswordButton = 310;
inline constexpr std::uint32_t kNewPasswordLabel = 311;
inline constexpr std::uint32_t kBookFieldsLabel = 312;
inline constexpr std::uint32_t kCsvFieldsLabel = 313;
inline constexpr std::uint32_t kSelectedAddressesLabel = 314;
inline constexpr std::uint32_t kAddToBookButton = 315;
inline constexpr std::uint32_t kEditButton = 316;
inline constexpr std::uint32_t kBackButton = 317;
inline constexpr std::uint32_t kConfirmPasswordLabel = 318;
inline constexpr std::uint32_t kNoColumnEntry = 319;    // the CSV mapping's "(None)"
inline constexpr std::uint32_t kUnnamedColumn = 320;    // a CSV column without a title
inline constexpr std::uint32_t kBookFilesFilter = 321;  // file dialogs' type names
inline constexpr std::uint32_t kCsvFilesFilter = 322;

// Column titles of the lists, the member lists and the CSV dialogs.
inline constexpr std::uint32_t kNameTitle = 400;
inline constexpr std::uint32_t kNumberTitle = 401;
inline constexpr std::uint32_t kMailAddressTitle = 402;
inline constexpr std::uint32_t kPcAddressTitle = 403;
inline constexpr std::uint32_t kCommentTitle = 404;
inline constexpr std::uint32_t kFolderTitle = 405;

// Snapshots of the book and the export to CSV.
inline constexpr std::uint32_t kCsvCodePageFilter = 340;  // %1: the code page; then "(*.csv)"
inline constexpr std::uint32_t kCsvUtf8Filter = 341;
inline constexpr std::uint32_t kRestoreSnapshotTitle = 342;
inline constexpr std::uint32_t kSnapshotsLabel = 343;
inline constexpr std::uint32_t kSnapshotTimeTitle = 344;
inline constexpr std::uint32_t kSnapshotUserTitle = 345;
inline constexpr std::uint32_t kSnapshotMailTitle = 346;
inline constexpr std::uint32_t kSnapshotPcTitle = 347;
inline constexpr std::uint32_t kSnapshotNotKeptQuestion = 1130;  // %1: the snapshots folder
inline constexpr std::uint32_t kNoSnapshots = 1131;              // %1: the snapshots folder
inline constexpr std::uint32_t kSnapshotsRefused = 1132;         // %1: the snapshots folder
inline constexpr std::uint32_t kSnapshotNotRestored = 1133;
inline constexpr std::uint32_t kExportCommaInField = 1134;  // %1: the registration number
inline constexpr std::uint32_t kExportNotUtf8 = 1135;       // %1: the registration number
inline constexpr std::uint32_t kExportNotWritten = 1136;    // %1: the file
// The CSV import's confirmation: the line above its list, what a line's mark and colour mean
// (the tool tips), the notice of the names Add changed, and the steps of its progress.
inline constexpr std::uint32_t kCsvSummary = 1140;  // rows, with a fault, to be changed
inline constexpr std::uint32_t kCsvNameRefusedTip = 1141;
inline constexpr std::uint32_t kCsvNoAddressTip = 1142;
inline constexpr std::uint32_t kCsvAddressTooLongTip = 1143;
inline constexpr std::uint32_t kCsvAddressRefusedTip = 1144;
inline constexpr std::uint32_t kCsvUnconvertibleTip = 1145;
inline constexpr std::uint32_t kCsvNameCutTip = 1146;  // %1 the name as added
inline constexpr std::uint32_t kCsvName2CutTip = 1147;
inline constexpr std::uint32_t kCsvNoNameTip = 1148;
inline constexpr std::uint32_t kCsvNameRenamedTip = 1149;
inline constexpr std::uint32_t kCsvNameCutRenamedTip = 1150;
inline constexpr std::uint32_t kCsvName2RenamedTip = 1151;
inline constexpr std::uint32_t kCsvNamesChanged = 1152;      // %1 the names, one a line
inline constexpr std::uint32_t kCsvMoreNames = 1153;         // %1 how many more
inline constexpr std::uint32_t kCsvReadingProgress = 1154;   // %1 rows read
inline constexpr std::uint32_t kCsvSortingProgress = 1155;   // %1 rows
inline constexpr std::uint32_t kCsvCheckingProgress = 1156;  // %1 of %2 rows
inline constexpr std::uint32_t kCsvNameChange = 1157;        // %1 read, %2 as added

// The CSV mapping: how the file is read, and the preview of its first records.
inline constexpr std::uint32_t kCsvEncodingLabel = 1158;
inline constexpr std::uint32_t kCsvSeparatorLabel = 1159;
inline constexpr std::uint32_t kCsvCodePageEntry = 1160;  // %1 the edition's code page
inline constexpr std::uint32_t kCsvCommaEntry = 1161;
inline constexpr std::uint32_t kCsvSemicolonEntry = 1162;
inline constexpr std::uint32_t kCsvTabEntry = 1163;
inline constexpr std::uint32_t kCsvPreviewLabel = 1164;

// A file dropped on the main window.
inline constexpr std::uint32_t kDroppedNotAFile = 1170;  // %1: the dropped name

}  // namespace ui::message
