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

// Column titles of the lists, the member lists and the CSV dialogs.
inline constexpr std::uint32_t kNameTitle = 400;
inline constexpr std::uint32_t kNumberTitle = 401;
inline constexpr std::uint32_t kMailAddressTitle = 402;
inline constexpr std::uint32_t kPcAddressTitle = 403;
inline constexpr std::uint32_t kCommentTitle = 404;
inline constexpr std::uint32_t kFolderTitle = 405;

}  // namespace ui::message
