#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "book/AddressEntry.h"
#include "ui/RowIcons.h"

// One description of each side of the book (mail, PC) as data: what its list shows, which kinds of
// record it holds, which editor each kind opens with and which messages go with them. The view's
// commands and the editors are written once over it; a new kind of editor (a group editor) is a new
// EditorKind, filled in here and made by the editors' factory.
namespace ui {

// The editors a row kind opens with.
enum class EditorKind {
    MailAddress,  // dialog 130
    PcAddress,    // dialog 133
    MailGroup,    // dialog 131
    PcGroup,      // dialog 140
};

// The fields an address editor edits and a list column shows.
enum class Field {
    Name,     // the display name (both names in the Japanese edition)
    Number,   // the registration number as three-digit text
    Address,  // the mail address, or the PC address
    Folder,   // the PC's folder number as three-digit text
    Comment,
};

struct Column {
    Field field;
    std::uint32_t title;  // message number of the title
    int width;            // in pixels; the last column takes what is left
};

// One kind of row of a side.
struct RowKind {
    book::AddrKind record;
    RowImage image;
    int iconId;  // the icon resource of the row
    EditorKind editor;
    std::uint32_t titleNew;   // the editor's title message for a new row
    std::uint32_t titleEdit;  // and for a changed one
    bool hasPassword;         // a group the PC's password guards
};

struct SideDescription {
    book::Side side;
    std::span<const Column> columns;
    RowKind address;
    RowKind group;
    // Whether a group row shows the address of its record; the PC side leaves address and folder
    // blank on groups.
    bool groupsShowAddress;

    // The column of a field, or -1 when the side has none.
    int ColumnOf(Field field) const;
    int LastColumn() const { return static_cast<int>(columns.size()) - 1; }
    // Whether a record of the kind has an address and a folder of its own to show and store.
    bool HasAddress(std::uint16_t kind) const { return kind != group.record || groupsShowAddress; }
};

const SideDescription& Describe(book::Side side);
// The side shown; null for a list of no side.
const SideDescription* DescribeShown(std::optional<book::Side> side);

// Width of the name column in the Japanese edition, which shows both names.
inline constexpr int kJapaneseNameWidth = 230;

}  // namespace ui
