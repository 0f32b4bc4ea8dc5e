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

#include <QPersistentModelIndex>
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
#include "ui/SideModel.h"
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

editors::AddressFields FieldsOf(const CAddrConfigView& view, const ui::SideRecord& record,
                                bool group) {
    const book::AddressEntry& entry = record.entry;
    return {.name = entry.name,
            .nameJa = view.Context().IsJapaneseEdition() ? entry.name2 : std::string(),
            .number = ui::ThreeDigits(entry.regNo),
            .address = group ? std::string() : view.RecordText(record, ui::Field::Address),
            .folder = group ? std::string() : view.RecordText(record, ui::Field::Folder),
            .comment = entry.comment};
}

std::vector<book::GroupMember> GroupMembersOf(const CAddrConfigView& view, std::int32_t number) {
    std::array<book::GroupMember, book::kMaxMembers> members;
    const int count = view.Document().GetGroupMembers(number, book::kMaxMembers, members);
    return {members.begin(), members.begin() + std::clamp(count, 0, book::kMaxMembers)};
}

namespace {

// The record the editor's fields make of `entry`: names, number and comment, and for a
// destination its address and, on a side with folders, its folder.
void WriteFields(const editors::AddressFields& typed, const ui::SideDescription& side, bool group,
                 bool japanese, book::AddressEntry& entry) {
    entry.name = typed.name;
    entry.name2 = japanese ? typed.nameJa : std::string();
    entry.regNo = platform::Atol(typed.number);
    entry.comment = typed.comment;
    if (!group) {
        entry.address = typed.address;
        if (side.ColumnOf(ui::Field::Folder) >= 0) {
            entry.folderNo = static_cast<std::uint16_t>(platform::Atol(typed.folder));
        }
    }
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
    book::AddressEntry entry;
    entry.kind = static_cast<std::uint16_t>(kind.record);
    WriteFields(typed, side, group != nullptr, japanese, entry);
    // The members first: with no room for them in the book, no row is added at all.
    const std::int32_t number = platform::Atol(typed.number);
    if (group != nullptr && !StoreGroup(view, kind, *group, number, number)) {
        ShowNotice(view, ui::message::kBookFull);
        return false;
    }
    view.SelectRow(view.AddRecord(std::move(entry)));
    view.Resort();
    view.SetDirty(true);
    return true;
}

namespace {

void EditEntry(CAddrConfigView& view, int row, const ui::SideDescription& side,
               const ui::RowKind& kind) {
    const int source = view.SourceRowOf(row);
    if (source < 0) {
        return;
    }
    const std::unique_ptr<editors::AddressEditor> editor =
        editors::MakeAddressEditor(kind.editor, view.Context(), &view, &view);
    if (editor == nullptr) {
        return;
    }
    editors::GroupEditor* group = editor->AsGroupEditor();
    // Held by place in the model: the editor's queries read the records, none moves them.
    const editors::AddressFields old =
        FieldsOf(view, view.Records().Record(source), group != nullptr);
    view.NoteStepName(old.name);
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
    ui::SideRecord edited = view.Records().Record(source);
    // A group's address and folder stay as they are.
    WriteFields(typed, side, group != nullptr, japanese, edited.entry);
    view.Records().ReplaceRecord(source, std::move(edited));
    view.PinRecord(source);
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
    view.SelectRow(view.ShownRowOf(source));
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
    const ui::SideRecord* record = RecordShown(row);
    if (record == nullptr) {
        return;
    }
    const ui::SideDescription& side = SideShown();
    EditEntry(*this, row, side, IsGroupRecord(*record) ? side.group : side.address);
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
    // Held by persistent index: deleting a destination may take the records of emptied groups
    // with it, and every record behind those moves up.
    std::vector<QPersistentModelIndex> chosen;
    for (const int row : m_list->GetSelectedRows()) {
        chosen.emplace_back(m_records->index(SourceRowOf(row), 0));
    }
    for (const QPersistentModelIndex& held : chosen) {
        if (!held.isValid()) {
            continue;  // a group freed with its last member; its record is gone already
        }
        const book::AddressEntry entry = m_records->Record(held.row()).entry;
        NoteStepName(entry.name);
        const bool group = IsGroupRecord(m_records->Record(held.row()));
        m_records->RemoveRecord(held.row());
        FitLastColumn();
        if (group) {
            m_document.DeleteGroup(entry.regNo);
        } else {
            m_document.RemoveMemberEverywhere(entry.name);
        }
    }
    // The list hands the selection of a deleted row to its neighbour; a Copy or Delete that
    // follows must not act on a row the operator never chose.
    m_list->SetItemState(-1, 0, framework::LVIS_SELECTED);
    SetDirty(true);
    ShowRowCount();
}
