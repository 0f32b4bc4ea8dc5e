// New, Edit and Delete on the list's rows. The editors only check what was typed; the rows are
// written here, and the document's group table is kept in step with every destination that is
// renamed, readdressed or deleted, since groups hold their members by name.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "book/CAddrConfigDoc.h"
#include "editors/AddressEditor.h"
#include "editors/GroupEditor.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/CRuntime.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/EditFlows.h"

namespace {

constexpr int kMaxEntries = book::kMaxEntriesPerSide;

// The editors hand back what was typed ("7", "5,1"); the list and the groups keep the three-digit
// form of its value, so no stray character can reach a field of the data file.
std::string NormalizedNumber(const std::string& typed) {
    return ui::ThreeDigits(platform::Atol(typed));
}

}  // namespace

void ShowNotice(CAddrConfigView& view, std::uint32_t number) {
    ui::ShowAppMessage(view.Context(), number, ui::MessageKind::Notice, framework::MB_OK, &view);
}

RowNames ReadRowNames(const CAddrConfigView& view, int row, const ui::SideDescription& side) {
    RowNames names;
    view.GetRowKey(row, names.key);
    if (view.Context().IsJapaneseEdition()) {
        names.name = view.Pairs().FindNamePair(names.key, 1);
        names.nameJa = view.Pairs().FindNamePair(names.key, 0);
    } else {
        names.name = RowText(view, row, side, ui::Field::Name);
    }
    return names;
}

std::string RowText(const CAddrConfigView& view, int row, const ui::SideDescription& side,
                    ui::Field field) {
    const int column = side.ColumnOf(field);
    return column >= 0 ? view.List().GetItemText(row, column) : std::string();
}

editors::AddressFields ReadRowFields(const CAddrConfigView& view, int row,
                                     const ui::SideDescription& side, bool group) {
    const RowNames names = ReadRowNames(view, row, side);
    return {.name = names.name,
            .nameJa = names.nameJa,
            .number = RowText(view, row, side, ui::Field::Number),
            .address = group ? std::string() : RowText(view, row, side, ui::Field::Address),
            .folder = group ? std::string() : RowText(view, row, side, ui::Field::Folder),
            .comment = RowText(view, row, side, ui::Field::Comment)};
}

std::vector<book::GroupMember> GroupMembersOf(const CAddrConfigView& view, std::int32_t number) {
    std::array<book::GroupMember, book::kMaxMembers> members;
    const int count = view.Document().GetGroupMembers(number, book::kMaxMembers, members);
    return {members.begin(), members.begin() + std::clamp(count, 0, book::kMaxMembers)};
}

namespace {

void WriteRowNames(CAddrConfigView& view, int row, const ui::SideDescription& side,
                   std::uint32_t key, const std::string& name, const std::string& nameJa) {
    const int column = side.ColumnOf(ui::Field::Name);
    if (view.Context().IsJapaneseEdition()) {
        view.List().SetItemText(row, column, ui::PairedNameText(name, nameJa));
        view.Pairs().UpdateNamePair(key, name, nameJa);
    } else {
        view.List().SetItemText(row, column, name);
    }
}

// The list's text of a field, as a row of the side shows it.
std::string ColumnText(ui::Field field, const editors::AddressFields& fields, bool japanese) {
    switch (field) {
        case ui::Field::Name:
            return japanese ? fields.nameJa : fields.name;
        case ui::Field::Number:
            return NormalizedNumber(fields.number);
        case ui::Field::Address:
            return fields.address;
        case ui::Field::Folder:
            return NormalizedNumber(fields.folder);
        case ui::Field::Comment:
            return fields.comment;
    }
    return {};
}

// The list's text of a field on a row of the kind: a group shows no address and no folder.
std::string KindColumnText(ui::Field field, const editors::AddressFields& fields, bool japanese,
                           bool group) {
    if (group && (field == ui::Field::Address || field == ui::Field::Folder)) {
        return {};
    }
    return ColumnText(field, fields, japanese);
}

// The kind of the member lines of a group of the kind (4 mail, 6 PC).
std::int32_t MemberLineKind(const ui::RowKind& kind) {
    return kind.record == book::PcGroup ? book::PcGroupMember : book::MailGroupMember;
}

// A member as the group table keeps it: a mail group's members have no folder, and only the
// Japanese edition has second names.
book::GroupMember StoredMember(const book::GroupMember& member, const ui::RowKind& kind,
                               bool japanese) {
    return {member.name, member.address,
            kind.record == book::PcGroup ? member.folderNo : std::string(),
            japanese ? member.name2 : std::string()};
}

// The group's record as the table is to hold it: the editor's members in the editor's order,
// each name once (letter case ignored, as the table tells its members apart), under `number`.
book::GroupRecord GroupRecordOf(const ui::RowKind& kind, const editors::GroupEditor& editor,
                                std::int32_t number, bool japanese) {
    book::GroupRecord record;
    record.regNo = number;
    record.kind = MemberLineKind(kind);
    record.password = kind.hasPassword ? editor.Password() : std::string();
    std::size_t count = 0;
    for (const book::GroupMember& member : editor.Members()) {
        const auto held = std::span<const book::GroupMember>(record.members).first(count);
        const bool repeated =
            std::any_of(held.begin(), held.end(), [&member](const book::GroupMember& other) {
                return platform::MbsIEqual(other.name, member.name);
            });
        if (!member.name.empty() && !repeated) {
            record.members[count++] = StoredMember(member, kind, japanese);
        }
    }
    record.memberCount = static_cast<std::int32_t>(count);
    return record;
}

// The group under `number` in place of the one under `replaced` (the same number for a new
// group). A record that holds the number without a row (member lines of the data file with no
// group line) is an orphan: it goes first, or it would hide the group's members. False when the
// table had no room.
bool StoreGroup(CAddrConfigView& view, const ui::RowKind& kind, const editors::GroupEditor& editor,
                std::int32_t replaced, std::int32_t number) {
    CAddrConfigDoc& document = view.Document();
    document.DeleteGroup(replaced);
    if (number != replaced) {
        document.DeleteGroup(number);
    }
    return document.AddGroupRecord(
        GroupRecordOf(kind, editor, number, view.Context().IsJapaneseEdition()));
}

// The editor of a group row, filled with the group's members (and password) as the document
// holds them.
void FillGroupEditor(CAddrConfigView& view, const ui::RowKind& kind, editors::GroupEditor& editor,
                     std::int32_t number) {
    editor.SetMembers(GroupMembersOf(view, number));
    if (kind.hasPassword) {
        std::string password;
        view.Document().GetGroupPassword(number, password);
        editor.SetPassword(password);
    }
}

}  // namespace

bool AddEntry(CAddrConfigView& view, const ui::SideDescription& side, const ui::RowKind& kind,
              const editors::AddressFields& offered, std::span<const book::GroupMember> members) {
    const std::unique_ptr<editors::AddressEditor> editor =
        editors::MakeAddressEditor(kind.editor, view.Context(), &view, &view);
    if (editor == nullptr) {
        return false;
    }
    editor->SetFields(offered);
    if (editors::GroupEditor* group = editor->AsGroupEditor()) {
        group->SetMembers(members);
    }
    editor->m_mode = editors::EditorMode::New;
    editor->m_modified = 0;
    if (editor->DoModal() != framework::IDOK) {
        return false;
    }
    const editors::AddressFields typed = editor->Fields();
    const bool japanese = view.Context().IsJapaneseEdition();
    const editors::GroupEditor* group = editor->AsGroupEditor();
    std::vector<std::string> texts;
    for (const ui::Column& column : side.columns) {
        texts.push_back(KindColumnText(column.field, typed, japanese, group != nullptr));
    }
    // The members first: with no room for them in the book, no row is added at all.
    const std::int32_t number = platform::Atol(typed.number);
    if (group != nullptr && !StoreGroup(view, kind, *group, number, number)) {
        ShowNotice(view, ui::message::kBookFull);
        return false;
    }
    const std::string_view marker = group != nullptr ? "G" : "";
    const int row =
        japanese ? view.AddRowJa(0, marker, texts, typed.name) : view.AddRow(0, marker, texts);
    view.SelectRow(row);
    view.Resort();
    view.SetDirty(true);
    return true;
}

namespace {

void EditEntry(CAddrConfigView& view, int row, const ui::SideDescription& side,
               const ui::RowKind& kind) {
    const std::unique_ptr<editors::AddressEditor> editor =
        editors::MakeAddressEditor(kind.editor, view.Context(), &view, &view);
    if (editor == nullptr) {
        return;
    }
    framework::ListControl& list = view.List();
    editors::GroupEditor* group = editor->AsGroupEditor();
    const std::uint32_t key = ReadRowNames(view, row, side).key;
    const editors::AddressFields old = ReadRowFields(view, row, side, group != nullptr);
    const std::string& oldNumber = old.number;
    editor->m_mode = editors::EditorMode::Edit;
    editor->m_modified = 0;
    editor->SetFields(old);
    if (group != nullptr) {
        FillGroupEditor(view, kind, *group, platform::Atol(oldNumber));
    }
    if (editor->DoModal() != framework::IDOK) {
        return;
    }
    const editors::AddressFields typed = editor->Fields();
    // A group whose record the book had no room for (more groups than the table holds) cannot
    // take the members now either: the row stays as it was rather than lose them unseen.
    if (group != nullptr) {
        const book::GroupTable& groups = view.Document().GroupTable();
        if (!groups.HasRoomFor(platform::Atol(oldNumber)) &&
            !groups.HasRoomFor(platform::Atol(typed.number))) {
            ShowNotice(view, ui::message::kBookFull);
            return;
        }
    }
    const bool japanese = view.Context().IsJapaneseEdition();
    WriteRowNames(view, row, side, key, typed.name, typed.nameJa);
    for (std::size_t column = 0; column < side.columns.size(); ++column) {
        const ui::Field field = side.columns[column].field;
        // A group row's address and folder columns stay as they are.
        const bool written = field == ui::Field::Number || field == ui::Field::Comment ||
                             (group == nullptr && field != ui::Field::Name);
        if (written) {
            list.SetItemText(row, static_cast<int>(column), ColumnText(field, typed, japanese));
        }
    }
    if (group != nullptr) {
        // The room was checked above.
        StoreGroup(view, kind, *group, platform::Atol(oldNumber), platform::Atol(typed.number));
    } else {
        // Unchanged members are rewritten with the same values: cheaper than asking what
        // changed.
        const std::string folder =
            side.ColumnOf(ui::Field::Folder) >= 0 ? NormalizedNumber(typed.folder) : std::string();
        view.Document().UpdateMemberEverywhere(
            old.name, 0, 0, std::string(),
            book::GroupMember{typed.name, typed.address, folder, typed.nameJa});
    }
    view.SelectRow(row);
    view.Resort();
    // The mail editor's change mark leaves the number out; a new number alone is a change too,
    // or it would be lost with Apply grayed and no question at closing.
    if (editor->m_modified == 1 || NormalizedNumber(typed.number) != oldNumber) {
        view.SetDirty(true);
    }
}

// New Address and New Group: the lowest free number offered to the side's editor of the kind.
void NewEntry(CAddrConfigView& view, std::optional<book::Side> displayMode, bool group) {
    const ui::SideDescription* side = ui::DescribeShown(displayMode);
    if (side == nullptr) {
        return;
    }
    const int number = view.FindFreeNumber();
    if (number == 0) {
        ShowNotice(view, ui::message::kBookFull);
        return;
    }
    editors::AddressFields offered;
    offered.number = ui::ThreeDigits(number);
    AddEntry(view, *side, group ? side->group : side->address, offered, {});
}

}  // namespace

int CAddrConfigView::FindFreeNumber() const {
    if (GetRowCount() >= kMaxEntries) {
        return 0;
    }
    for (int number = 1; number <= kMaxEntries; ++number) {
        if (!IsTextInListColumn(ui::ThreeDigits(number), ui::Field::Number)) {
            return number;
        }
    }
    return 0;
}

void CAddrConfigView::NewAddress() {
    // A destination joins the group table only as a member of a group: nothing to tell it.
    NewEntry(*this, m_displayMode, false);
}

void CAddrConfigView::NewGroup() {
    NewEntry(*this, m_displayMode, true);
}

void CAddrConfigView::EditSelected() {
    const int selected = m_list->GetSelectedCount();
    if (selected == 0) {
        ShowNotice(*this, ui::message::kNothingSelected);
        return;
    }
    if (selected > 1) {
        ShowNotice(*this, ui::message::kOneAtATime);
        return;
    }
    const int row = m_list->GetNextItem(-1, framework::LVNI_SELECTED);
    const int image = m_list->GetIconIndex(row);
    for (const book::Side side : {book::Side::Mail, book::Side::Pc}) {
        const ui::SideDescription& description = ui::Describe(side);
        if (const ui::RowKind* kind = description.KindOfImage(image)) {
            EditEntry(*this, row, description, *kind);
            return;
        }
    }
}

void CAddrConfigView::DeleteSelected() {
    if (m_list->GetSelectedCount() == 0) {
        ShowNotice(*this, ui::message::kNothingSelected);
        ShowRowCount();
        return;
    }
    if (ui::ShowAppMessage(m_context, ui::message::kDeleteSelected, ui::MessageKind::Notice,
                           framework::MB_OKCANCEL, this) != framework::IDOK) {
        ShowRowCount();
        return;
    }
    // By key, not by index: deleting a destination may take the rows of emptied groups with it.
    std::vector<std::uint32_t> keys;
    for (const int row : m_list->GetSelectedRows()) {
        keys.push_back(m_list->GetItemData(row));
    }
    const bool japanese = m_context.IsJapaneseEdition();
    const ui::SideDescription& side = SideShown();
    for (const std::uint32_t key : keys) {
        const int row = m_list->FindItemByKey(key);
        if (row < 0) {
            continue;  // a group freed with its last member; its record is gone already
        }
        const int image = m_list->GetIconIndex(row);
        const std::string number = RowText(*this, row, side, ui::Field::Number);
        std::string name = RowText(*this, row, side, ui::Field::Name);
        if (japanese && m_namePairs.Find(key) != nullptr) {
            name = m_namePairs.FindNamePair(key, 1);
            m_namePairs.RemoveNamePair(key);
        }
        m_list->DeleteItem(row);
        FitLastColumn();
        if (ui::IsGroupImage(image)) {
            m_document.DeleteGroup(platform::Atol(number));
        } else {
            m_document.RemoveMemberEverywhere(name);
        }
    }
    // The list hands the selection of a deleted row to its neighbour; a Copy or Delete that
    // follows must not act on a row the operator never chose.
    m_list->SetItemState(-1, 0, framework::LVIS_SELECTED);
    SetDirty(true);
    ShowRowCount();
}
