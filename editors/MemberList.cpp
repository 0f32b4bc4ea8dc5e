#include "editors/MemberList.h"

#include <algorithm>

#include <QHeaderView>

#include "framework/ListControl.h"
#include "platform/CRuntime.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"
#include "platform/SortCollation.h"
#include "ui/ColumnTitle.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace editors {
namespace {

// What the address column leaves of the width: the name column and the border on the mail side,
// the name and folder columns and the border on the PC side.
constexpr int kMailAddressMargin = 124;
constexpr int kPcAddressMargin = 199;
// Room a column title needs beside its text: the header's margins and the sort mark.
constexpr int kTitlePadding = 16;

}  // namespace

int MemberList::ListWidth(book::Side side) {
    return side == book::Side::Pc ? 400 : 330;
}

std::string ShownMemberName(const book::GroupMember& member, bool japanese) {
    return japanese && !member.name2.empty() ? member.name2 : member.name;
}

std::string FolderText(std::string_view folderNo) {
    return ui::ThreeDigits(platform::Atol(folderNo));
}

MemberList::MemberList(const ui::UiContext& context, book::Side side, framework::ListControl& list)
    : m_context(context), m_list(list), m_showsFolder(side == book::Side::Pc) {}

void MemberList::SetUp(int windowWidth) {
    m_list.SetSingleSelection(false);
    m_list.SetFullRowSelect(true);
    m_list.InsertColumn(0, ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Name),
                        kNameWidth);
    if (m_showsFolder) {
        // The folder column widens for a title that 75 pixels would cut (the Japanese one), and
        // the address column gives the width up.
        const QString folderTitle = ui::ColumnTitle(m_context, book::Side::Pc, ui::Field::Folder);
        const int titleWidth =
            m_list.header()->fontMetrics().horizontalAdvance(folderTitle) + kTitlePadding;
        const int folderWidth = std::max(kFolderWidth, titleWidth);
        m_list.InsertColumn(1, ui::ColumnTitle(m_context, book::Side::Pc, ui::Field::Address),
                            windowWidth - kPcAddressMargin - (folderWidth - kFolderWidth));
        m_list.InsertColumn(2, folderTitle, folderWidth);
    } else {
        m_list.InsertColumn(1, ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Address),
                            windowWidth - kMailAddressMargin);
    }
}

void MemberList::Add(const book::GroupMember& member, std::string_view shown) {
    book::GroupMember kept = member;
    const std::uint32_t key = m_nextKey++;
    const int row = m_list.InsertItem(m_list.GetItemCount(), shown, -1, key);
    m_list.SetItemText(row, 1, kept.address);
    if (m_showsFolder) {
        kept.folderNo = FolderText(kept.folderNo);
        m_list.SetItemText(row, 2, kept.folderNo);
    }
    m_members[key] = std::move(kept);
}

void MemberList::Sort() {
    const std::uint32_t locale = m_context.sortLocale;
    const std::uint32_t codePage = platform::CodePage();
    m_list.SortItems([this, locale, codePage](std::uint32_t a, std::uint32_t b) {
        const std::string& left = m_list.GetItemText(m_list.FindItemByKey(a), 0);
        const std::string& right = m_list.GetItemText(m_list.FindItemByKey(b), 0);
        const int order = platform::MbsICollate(left, right, locale, codePage);
        return order != 0 ? order : platform::MbsCmp(left, right);
    });
}

void MemberList::Clear() {
    m_list.DeleteAllItems();
    m_members.clear();
}

int MemberList::RowCount() const {
    return m_list.GetItemCount();
}

std::string MemberList::ShownAt(int row) const {
    return m_list.GetItemText(row, 0);
}

book::GroupMember MemberList::MemberAt(int row) const {
    const auto it = m_members.find(m_list.GetItemData(row));
    book::GroupMember member = it != m_members.end() ? it->second : book::GroupMember{};
    member.address = m_list.GetItemText(row, 1);
    if (m_showsFolder) {
        member.folderNo = m_list.GetItemText(row, 2);
    }
    return member;
}

std::vector<int> MemberList::SelectedRows() const {
    return m_list.GetSelectedRows();
}

int MemberList::SelectedCount() const {
    return m_list.GetSelectedCount();
}

void MemberList::DeleteRows(const std::vector<int>& rows) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_members.erase(m_list.GetItemData(*it));
        m_list.DeleteItem(*it);
    }
}

int MemberList::FindMember(std::string_view name) const {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const auto it = m_members.find(m_list.GetItemData(row));
        if (it != m_members.end() && platform::MbsIEqual(it->second.name, name)) {
            return row;
        }
    }
    return -1;
}

}  // namespace editors
