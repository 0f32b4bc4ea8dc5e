#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "book/AddressEntry.h"

class AddressListQueries;
class QLineEdit;

namespace framework {
class ModalDialog;
}

namespace ui {
struct UiContext;
}

// What the destination editors share: their language, the checks of OK that every editor runs the
// same way, and the texts and font they open with.
namespace editors {

inline constexpr std::size_t kNameMaxBytes = book::kMaxNameBytes;
inline constexpr std::size_t kNumberMaxBytes = 3;
inline constexpr std::size_t kCommentMaxBytes = book::kMaxCommentBytes;

// Space, tab, CR, LF, VT and FF cut from both ends.
std::string TrimBlanks(std::string_view text);

// An error box of the message-box convention (caption 214, MB_OK) owned by the dialog; the focus
// then moves to `focusId` unless it is 0.
void RefuseEntry(const ui::UiContext& context, framework::ModalDialog& dialog,
                 std::uint32_t message, int focusId);
// The same with the catalogue's text in every language.
void RefuseEntryFromCatalogue(const ui::UiContext& context, framework::ModalDialog& dialog,
                              std::uint32_t message, int focusId);

// The registration number in field `id`: 0 when it reads as 1 to 100 and is either unchanged from
// `handedIn` (compared as three-digit text) or free in the list; else 1015 (no number), 1017 (out
// of range) or 1013 (taken).
std::uint32_t CheckRegistrationNumber(const framework::ModalDialog& dialog, int id,
                                      const std::string& handedIn, const AddressListQueries* list);

enum class NameRule {
    Display,  // the first display name
    Second,   // the Japanese edition's second name
};

// Name field `id`: full-width spaces made ASCII, blanks trimmed, and the result written back into
// the field whatever follows. `cleaned` receives it. 0 when it passes the rule, else 1005 (empty),
// 1006 (over 16 bytes) or 1007 (a character the rule refuses).
std::uint32_t CleanAndCheckName(const ui::UiContext& context, framework::ModalDialog& dialog,
                                int id, NameRule rule, std::string& cleaned);

// Whether another row of the side already has the name: in the Japanese edition among the name
// pairs, elsewhere among the list's display names, letter case ignored either way (the one rule of
// platform/NameFolding.h).
bool IsNameTaken(const ui::UiContext& context, const AddressListQueries* list,
                 std::string_view name, NameRule rule);

// The whole check of a name field: clean-up and rule (CleanAndCheckName), then whether another
// row holds it; a change of letter case alone is still the entry's own name (`ownName`).
// Refuses the field (message and focus) and returns false at the first failure. The name-in-use
// report comes from the catalogue in every language when `takenFromCatalogue` is set.
bool CheckNameField(const ui::UiContext& context, framework::ModalDialog& dialog, int id,
                    NameRule rule, const std::string& ownName, const AddressListQueries* list,
                    bool takenFromCatalogue);

// The data file separates its fields by commas and has no quoting, so a comma in a comment would
// cut the comment short when the book is read back.
bool HoldsFieldSeparator(std::string_view text);

// Moves field `id`'s text into `member` when they differ (byte for byte); true when they did.
bool TakeChangedText(const framework::ModalDialog& dialog, int id, std::string& member);

// Title and control texts of dialog template `dialogId` from the loaded resources.
void LoadTemplateTexts(const ui::UiContext& context, framework::ModalDialog& dialog, int dialogId);

struct CatalogueLabel {
    int controlId;
    std::uint32_t message;
};

// Title and labels from the catalogue, except in Traditional Chinese, where the resource texts
// stay.
void SetCatalogueTexts(const ui::UiContext& context, framework::ModalDialog& dialog,
                       std::uint32_t titleMessage, std::initializer_list<CatalogueLabel> labels);

// Tab runs through the controls `screenOrder` names, in that order, then OK and Cancel; an id the
// dialog has no control under is passed over.
void ChainTabOrder(framework::ModalDialog& dialog, std::initializer_list<int> screenOrder);

// Free text (addresses, comments) is given room for at least this many average characters, so that
// a text of normal length is seen whole.
inline constexpr int kFreeTextMinChars = 40;

// The width edit `edit` needs to show `chars` characters of its font, measured by the font's
// average character width (or its digits', when they are wider), with the field's frame and
// margins.
int FieldWidthFor(const QLineEdit& edit, int chars);

// The list font of the context, which exists only under code page 1250, on the fields named.
void ApplyListFont(const ui::UiContext& context, framework::ModalDialog& dialog,
                   std::initializer_list<int> controlIds);

}  // namespace editors
