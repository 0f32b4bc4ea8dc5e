// New, Edit and Delete on the list's rows. The editors only check what was typed; the rows are
// written here, and the document's group table is kept in step with every destination that is
// renamed, readdressed or deleted, since groups hold their members by name.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "book/CAddrConfigDoc.h"
#include "editors/CMailAddressDlg.h"
#include "editors/CPcAddressDlg.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/CRuntime.h"
#include "platform/ProcessLocale.h"
#include "ui/MessageBoxConvention.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/RowTexts.h"

namespace {

constexpr std::uint32_t kDeleteQuestion = 1000;
constexpr std::uint32_t kBookFull = 1001;
constexpr std::uint32_t kNothingSelected = 1003;
constexpr std::uint32_t kOneAtATime = 1004;
constexpr int kMaxEntries = book::kMaxEntriesPerSide;

// The editors hand back what was typed ("7", "5,1"); the list and the groups keep the three-digit
// form of its value, so no stray character can reach a field of the data file.
std::string NormalizedNumber(const std::string& typed) {
    return ThreeDigits(platform::Atol(typed));
}

void ShowNotice(CAddrConfigView& view, std::uint32_t number) {
    ui::ShowAppMessage(view.Context(), number, ui::MessageKind::Notice, framework::MB_OK, &view);
}

// The two names of a row as the editors take them: column 0 outside the Japanese edition, else the
// row's name pair (column 0 there shows both names).
struct RowNames {
    std::uint32_t key = 0;
    std::string name;
    std::string nameJa;
};

RowNames ReadRowNames(const CAddrConfigView& view, int row) {
    RowNames names;
    view.GetRowKey(row, names.key);
    if (view.Context().IsJapaneseEdition()) {
        names.name = view.Pairs().FindNamePair(names.key, 1);
        names.nameJa = view.Pairs().FindNamePair(names.key, 0);
    } else {
        names.name = view.List().GetItemText(row, 0);
    }
    return names;
}

void WriteRowNames(CAddrConfigView& view, int row, std::uint32_t key, const std::string& name,
                   const std::string& nameJa) {
    if (view.Context().IsJapaneseEdition()) {
        view.List().SetItemText(row, 0, nameJa + " <" + name + ">");
        view.Pairs().UpdateNamePair(key, name, nameJa);
    } else {
        view.List().SetItemText(row, 0, name);
    }
}

// Each returns the new row, or -1 when the operator cancelled.
int AddMailAddress(CAddrConfigView& view, const std::string& number) {
    CMailAddressDlg dialog(view.Context(), &view, &view);
    dialog.m_number = number;
    dialog.m_mode = 1;
    if (dialog.DoModal() != framework::IDOK) {
        return -1;
    }
    const std::string regNo = NormalizedNumber(dialog.m_number);
    if (view.Context().IsJapaneseEdition()) {
        return view.AddRowJa(
            0, "", {dialog.m_nameJa, regNo, dialog.m_mailAddress, dialog.m_comment}, dialog.m_name);
    }
    return view.AddRow(0, "", {dialog.m_name, regNo, dialog.m_mailAddress, dialog.m_comment});
}

int AddPcAddress(CAddrConfigView& view, const std::string& number) {
    CPcAddressDlg dialog(view.Context(), &view, &view);
    dialog.m_number = number;
    dialog.m_mode = 1;
    if (dialog.DoModal() != framework::IDOK) {
        return -1;
    }
    const std::string regNo = NormalizedNumber(dialog.m_number);
    const std::string folder = NormalizedNumber(dialog.m_folderNumber);
    if (view.Context().IsJapaneseEdition()) {
        return view.AddRowJa(0, "",
                             {dialog.m_nameJa, regNo, dialog.m_pcAddress, folder, dialog.m_comment},
                             dialog.m_name);
    }
    return view.AddRow(0, "", {dialog.m_name, regNo, dialog.m_pcAddress, folder, dialog.m_comment});
}

void EditMailAddress(CAddrConfigView& view, int row) {
    framework::ListControl& list = view.List();
    const RowNames old = ReadRowNames(view, row);
    CMailAddressDlg dialog(view.Context(), &view, &view);
    dialog.m_mode = 0;
    dialog.m_modified = 0;
    dialog.m_name = old.name;
    dialog.m_nameJa = old.nameJa;
    dialog.m_number = list.GetItemText(row, 1);
    dialog.m_mailAddress = list.GetItemText(row, 2);
    dialog.m_comment = list.GetItemText(row, 3);
    if (dialog.DoModal() != framework::IDOK) {
        return;
    }
    const std::string oldNumber = list.GetItemText(row, 1);
    const std::string number = NormalizedNumber(dialog.m_number);
    WriteRowNames(view, row, old.key, dialog.m_name, dialog.m_nameJa);
    list.SetItemText(row, 1, number);
    list.SetItemText(row, 2, dialog.m_mailAddress);
    list.SetItemText(row, 3, dialog.m_comment);
    view.SelectRow(row);
    view.Resort();
    // Unchanged members are rewritten with the same values: cheaper than asking what changed.
    view.Document().UpdateMemberEverywhere(
        old.name, 0, 0, std::string(),
        book::GroupMember{dialog.m_name, dialog.m_mailAddress, std::string(), dialog.m_nameJa});
    // The mail editor's change mark leaves the number out; a new number alone is a change too,
    // or it would be lost with Apply grayed and no question at closing.
    if (dialog.m_modified == 1 || number != oldNumber) {
        view.SetDirty(1);
    }
}

void EditPcAddress(CAddrConfigView& view, int row) {
    framework::ListControl& list = view.List();
    const RowNames old = ReadRowNames(view, row);
    CPcAddressDlg dialog(view.Context(), &view, &view);
    dialog.m_mode = 0;
    dialog.m_modified = 0;
    dialog.m_name = old.name;
    dialog.m_nameJa = old.nameJa;
    dialog.m_number = list.GetItemText(row, 1);
    dialog.m_pcAddress = list.GetItemText(row, 2);
    dialog.m_folderNumber = list.GetItemText(row, 3);
    dialog.m_comment = list.GetItemText(row, 4);
    if (dialog.DoModal() != framework::IDOK) {
        return;
    }
    const std::string folder = NormalizedNumber(dialog.m_folderNumber);
    WriteRowNames(view, row, old.key, dialog.m_name, dialog.m_nameJa);
    list.SetItemText(row, 1, NormalizedNumber(dialog.m_number));
    list.SetItemText(row, 2, dialog.m_pcAddress);
    list.SetItemText(row, 3, folder);
    list.SetItemText(row, 4, dialog.m_comment);
    view.Resort();
    view.Document().UpdateMemberEverywhere(
        old.name, 0, 0, std::string(),
        book::GroupMember{dialog.m_name, dialog.m_pcAddress, folder, dialog.m_nameJa});
    if (dialog.m_modified == 1) {
        view.SetDirty(1);
    }
}

}  // namespace

int CAddrConfigView::FindFreeNumber() const {
    if (GetRowCount() >= kMaxEntries) {
        return 0;
    }
    for (int number = 1; number <= kMaxEntries; ++number) {
        if (IsTextInListColumn(ThreeDigits(number), 1) == 0) {
            return number;
        }
    }
    return 0;
}

void CAddrConfigView::NewAddress() {
    if (m_displayMode != ModeMail && m_displayMode != ModePc) {
        return;
    }
    const int number = FindFreeNumber();
    if (number == 0) {
        ShowNotice(*this, kBookFull);
        return;
    }
    const std::string offered = ThreeDigits(number);
    const int row =
        m_displayMode == ModeMail ? AddMailAddress(*this, offered) : AddPcAddress(*this, offered);
    if (row < 0) {
        return;
    }
    // A destination joins the group table only as a member of a group: nothing to tell it.
    SelectRow(row);
    Resort();
    SetDirty(1);
}

void CAddrConfigView::EditSelected() {
    const int selected = m_list->GetSelectedCount();
    if (selected == 0) {
        ShowNotice(*this, kNothingSelected);
        return;
    }
    if (selected > 1) {
        ShowNotice(*this, kOneAtATime);
        return;
    }
    const int row = m_list->GetNextItem(-1, framework::LVNI_SELECTED);
    switch (m_list->GetIconIndex(row)) {
        case ImgMailAddress:
            EditMailAddress(*this, row);
            break;
        case ImgPcAddress:
            EditPcAddress(*this, row);
            break;
        default:
            break;
    }
}

void CAddrConfigView::DeleteSelected() {
    if (m_list->GetSelectedCount() == 0) {
        ShowNotice(*this, kNothingSelected);
        ShowRowCount();
        return;
    }
    if (ui::ShowAppMessage(m_context, kDeleteQuestion, ui::MessageKind::Notice,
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
    for (const std::uint32_t key : keys) {
        const int row = m_list->FindItemByKey(key);
        if (row < 0) {
            continue;  // a group freed with its last member; its record is gone already
        }
        const int image = m_list->GetIconIndex(row);
        const std::string number = m_list->GetItemText(row, 1);
        std::string name = m_list->GetItemText(row, 0);
        if (japanese && m_namePairs.Find(key) != nullptr) {
            name = m_namePairs.FindNamePair(key, 1);
            m_namePairs.RemoveNamePair(key);
        }
        m_list->DeleteItem(row);
        FitLastColumn();
        if (image == ImgMailGroup || image == ImgPcGroup) {
            m_document.DeleteGroup(platform::Atol(number));
        } else {
            m_document.RemoveMemberEverywhere(name);
        }
    }
    SetDirty(1);
    ShowRowCount();
}
