#include "editors/MemberList.h"

#include <algorithm>

#include <QHeaderView>
#include <QStyle>

#include "framework/ColumnWidth.h"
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

std::string ShownMemberName(const book::GroupMember& member, bool japanese) {
    return japanese && !member.name2.empty() ? member.name2 : member.name;
}

std::string FolderText(std::string_view folderNo) {
    return ui::ThreeDigits(platform::Atol(folderNo));
}

MemberList::MemberList(const ui::UiContext& context, book::Side side, framework::ListControl& list)
    : m_context(context), m_list(list), m_showsFolder(side == book::Side::Pc) {}

void MemberList::SetUp() {
    m_list.SetSingleSelection(false);
    m_list.SetFullRowSelect(true);
    const QHeaderView& header = *m_list.header();
    const QFont font = m_list.font();
    const QString nameTitle = ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Name);
    const book::Side addressSide = m_showsFolder ? book::Side::Pc : book::Side::Mail;
    const QString addressTitle = ui::ColumnTitle(m_context, addressSide, ui::Field::Address);
    m_list.InsertColumn(0, nameTitle, framework::ColumnWidth(kNameWidth, nameTitle, font, header));
    m_addressWidth = framework::ColumnWidth(m_showsFolder ? kPcAddressWidth : kMailAddressWidth,
                                            addressTitle, font, header);
    m_addressTitleWidth = framework::TitleWidth(header, addressTitle);
    m_list.InsertColumn(1, addressTitle, m_addressWidth);
    if (m_showsFolder) {
        const QString folderTitle = ui::ColumnTitle(m_context, book::Side::Pc, ui::Field::Folder);
        m_list.InsertColumn(2, folderTitle,
                            framework::ColumnWidth(kFolderWidth, folderTitle, font, header));
    }
    framework::KeepColumnFittingViewport(m_list, kAddressColumn, m_addressTitleWidth);
}

int MemberList::PreferredWidth() const {
    return OtherColumnsWidth() + m_addressWidth + FrameAndScrollBar();
}

int MemberList::CompactWidth() const {
    return OtherColumnsWidth() + m_addressTitleWidth + FrameAndScrollBar();
}

int MemberList::OtherColumnsWidth() const {
    int width = 0;
    for (int column = 0; column < m_list.GetColumnCount(); ++column) {
        if (column != kAddressColumn) {
            width += m_list.GetColumnWidth(column);
        }
    }
    return width;
}

int MemberList::FrameAndScrollBar() const {
    const QStyle& style = *m_list.style();
    return 2 * m_list.frameWidth() +
           style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_list);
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
