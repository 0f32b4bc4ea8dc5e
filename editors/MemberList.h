#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "book/AddressEntry.h"

namespace framework {
class ListControl;
}

namespace ui {
struct UiContext;
}  // namespace ui

namespace editors {

// A list of a group's members in a group dialog: the name, the address and on the PC side the
// folder number as three digits, always in ascending order of the name shown. Each row keeps the
// whole slot it was made from, so a slot read back keeps what no column shows (the first name of
// the Japanese edition, a member whose destination is gone).
class MemberList {
public:
    // The columns of a side's members as the Windows lists had them, in pixels of the Windows list
    // font (framework/ColumnWidth.h scales them): the address takes what the others leave of the
    // list's width.
    static constexpr int kNameWidth = 120;
    static constexpr int kFolderWidth = 75;
    static constexpr int kMailAddressWidth = 206;
    static constexpr int kPcAddressWidth = 201;

    MemberList(const ui::UiContext& context, book::Side side, framework::ListControl& list);

    // Several rows selectable, whole rows selected, the columns laid out for the list's font (set
    // it first). The address column then keeps to the width the viewport leaves it, also when a
    // vertical scroll bar appears, so there is no horizontal one beside it.
    void SetUp();
    // The list's width with every column at its laid-out width and room for a vertical scroll
    // bar; and the narrowest that still shows the address column's title. Both once SetUp ran.
    int PreferredWidth() const;
    int CompactWidth() const;

    // A row showing `shown` in column 0. A PC member's folder number is shown as three digits
    // and kept so.
    void Add(const book::GroupMember& member, std::string_view shown);
    // The list's own order, once the rows are in: ascending by column 0, letter case ignored.
    void Sort();
    void Clear();

    int RowCount() const;
    std::string ShownAt(int row) const;
    // The slot of a row, its address and folder number as the row shows them.
    book::GroupMember MemberAt(int row) const;
    std::vector<int> SelectedRows() const;
    int SelectedCount() const;
    // `rows` ascending, as SelectedRows gives them.
    void DeleteRows(const std::vector<int>& rows);
    // The first row of the member whose name (the key the groups know it by) is `name`, letter
    // case ignored as the groups ignore it; -1.
    int FindMember(std::string_view name) const;

    bool ShowsFolder() const { return m_showsFolder; }

private:
    static constexpr int kAddressColumn = 1;

    int OtherColumnsWidth() const;
    int FrameAndScrollBar() const;

    const ui::UiContext& m_context;
    framework::ListControl& m_list;
    bool m_showsFolder;
    std::unordered_map<std::uint32_t, book::GroupMember> m_members;  // by row key
    std::uint32_t m_nextKey = 0;
    int m_addressWidth = 0;
    int m_addressTitleWidth = 0;
};

// The name a member is shown by: in the Japanese edition its second name, or its first name when
// it has none (a destination imported from CSV); elsewhere its name.
std::string ShownMemberName(const book::GroupMember& member, bool japanese);

// The folder number of a member as the lists show it: "%03ld" of its value.
std::string FolderText(std::string_view folderNo);

}  // namespace editors
