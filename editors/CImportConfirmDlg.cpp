#include "editors/CImportConfirmDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <QProgressDialog>
#include <QPushButton>
#include "framework/CodePageLineEdit.h"

#include <new>
#include <vector>

#include "book/UniqueName.h"
#include "editors/CMailAddressDlg.h"
#include "editors/EditorSupport.h"
#include "editors/ImportLineDelegate.h"
#include "editors/ImportTarget.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/LanguageResources.h"
#include "platform/SortCollation.h"
#include "ui/ColumnTitle.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace {

constexpr int kMaxEntries = book::kMaxEntriesPerSide;
constexpr int kMapDialogId = 145;
constexpr int kListWidth = 600;
constexpr int kListHeight = 260;
// Reading shows its progress once it has taken this long.
constexpr int kProgressDelayMs = 400;
constexpr int kProgressSteps = 1000;

// A confirmed line as the mail destination it adds.
book::AddressEntry ImportedEntry(std::string name, int number, std::string address,
                                 std::string comment, std::string name2) {
    book::AddressEntry entry;
    entry.kind = book::MailAddress;
    entry.regNo = number;
    entry.name = std::move(name);
    entry.address = std::move(address);
    entry.comment = std::move(comment);
    entry.name2 = std::move(name2);
    return entry;
}

}  // namespace

CImportConfirmDlg::CImportConfirmDlg(const ui::UiContext& context, ImportTarget& target,
                                     QWidget* parent)
    : ModalDialog(parent),
      m_context(context),
      m_target(target),
      m_list(new framework::ListControl(this)) {
    RegisterControl(kList, m_list);
    BuildLayout();
    editors::LoadTemplateTexts(m_context, *this, kDialogId);
}

CImportConfirmDlg::~CImportConfirmDlg() = default;

const char* CImportConfirmDlg::MarkOf(std::int32_t checkLevel) {
    return book::FaultMark(checkLevel);
}

void CImportConfirmDlg::BuildLayout() {
    m_list->setMinimumSize(kListWidth, kListHeight);
    m_list->resize(kListWidth, kListHeight);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0, 1, 2);

    auto* count = new QHBoxLayout;
    count->addWidget(AddLabel(kSelectedLabel));
    framework::CodePageLineEdit* field = AddEdit(kSelectedField);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMaximumWidth(80);
    count->addWidget(field);
    count->addStretch(1);
    grid->addLayout(count, 1, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = AddButton(kAddButton);
    QPushButton* edit = AddButton(kEditButton);
    add->setAutoDefault(false);
    edit->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    buttons->addWidget(AddOkCancelButtons());
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);

    m_list->SetFullRowSelect(true);
    m_list->SetOnSelectionChanged([this] { ShowSelectedCount(); });
    m_list->SetOnDoubleClick([this](int) { OnEdit(); });
    m_list->SetOnHeaderClick([this](int column) { OnColumnClick(column); });
}

bool CImportConfirmDlg::OnInitDialog() {
    ModalDialog::OnInitDialog();
    if (m_context.listFont) {
        m_list->SetListFont(*m_context.listFont);
    }
    editors::SetCatalogueTexts(m_context, *this, ui::message::kConfirmImportTitle,
                               {{kSelectedLabel, ui::message::kSelectedAddressesLabel},
                                {kAddButton, ui::message::kAddToBookButton},
                                {kEditButton, ui::message::kEditButton},
                                {framework::IDCANCEL, ui::message::kBackButton}});
    const QPalette palette = m_list->palette();
    m_textColor = palette.color(QPalette::Active, QPalette::Text);
    m_backColor = palette.color(QPalette::Active, QPalette::Base);
    m_sortColumn = 1;
    Resort();
    m_nextRowKey = 0;

    m_delegate = new ImportLineDelegate(m_textColor, m_backColor, m_list);
    m_list->setItemDelegate(m_delegate);
    SetDlgItemInt(kSelectedField, 0);

    InsertColumns();
    if (!LoadLines()) {
        EndDialog(framework::IDCANCEL);
    }
    return true;
}

void CImportConfirmDlg::InsertColumns() {
    const bool japanese = m_context.IsJapaneseEdition();
    constexpr ui::TitlePlace header = ui::TitlePlace::ListHeader;
    const QString address = ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Address);
    const QString comment = ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Comment);
    m_list->InsertColumn(0, QString(), 20);
    if (japanese) {
        m_list->InsertColumn(1, ui::NamePartTitle(m_context, ui::NamePart::Roman, header), 120);
        m_list->InsertColumn(2, ui::NamePartTitle(m_context, ui::NamePart::Japanese, header), 120);
        m_list->InsertColumn(3, address, 200);
    } else {
        m_list->InsertColumn(1, ui::ColumnTitle(m_context, book::Side::Mail, ui::Field::Name), 120);
        m_list->InsertColumn(2, address, 200);
    }
    const int used = japanese ? 20 + 120 + 120 + 200 : 20 + 120 + 200;
    const int width = std::max(m_list->width(), m_list->minimumWidth());
    m_list->InsertColumn(japanese ? 4 : 3, comment, std::max(width - used - 4, 0));
}

int CImportConfirmDlg::AddressColumn() const {
    return m_context.IsJapaneseEdition() ? 3 : 2;
}

int CImportConfirmDlg::CommentColumn() const {
    return m_context.IsJapaneseEdition() ? 4 : 3;
}

std::uint32_t CImportConfirmDlg::NextKey() {
    m_nextRowKey = m_nextRowKey + 1 == 0xFFFFFFFFu ? 0 : m_nextRowKey + 1;
    return m_nextRowKey;
}

bool CImportConfirmDlg::LoadLines() {
    // A large file takes a while: its progress shows, and Cancel goes back to the mapping.
    QProgressDialog progress(this);
    progress.setWindowTitle(windowTitle());
    progress.setLabelText(QFileInfo(QString::fromLocal8Bit(m_csvPath)).fileName());
    if (m_context.resources != nullptr) {
        progress.setCancelButtonText(m_context.resources->ControlText(kMapDialogId, 2));
    }
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setRange(0, kProgressSteps);
    progress.setAutoReset(false);
    const bool japanese = m_context.IsJapaneseEdition();
    m_nextRowKey = 0;
    book::CsvStatus status;
    bool outOfMemory = false;
    // The rows go straight into the list, which holds the only copy of them.
    try {
        status = book::ReadCsvRows(
            m_csvPath, m_columns, book::EditionOf(m_context.languageId),
            [this, japanese](book::AddressEntry& entry) {
                const int row = m_list->InsertItem(m_list->GetItemCount(), MarkOf(entry.checkLevel),
                                                   -1, NextKey());
                m_list->SetItemText(row, 1, entry.name);
                if (japanese) {
                    m_list->SetItemText(row, 2, entry.name2);
                }
                m_list->SetItemText(row, AddressColumn(), entry.address);
                m_list->SetItemText(row, CommentColumn(), entry.comment);
                return true;
            },
            [&progress](std::uint64_t done, std::uint64_t total) {
                progress.setValue(total == 0 ? 0 : static_cast<int>(done * kProgressSteps / total));
                return !progress.wasCanceled();
            });
    } catch (const std::bad_alloc&) {
        // More rows than memory: the book is untouched, and the operator is told.
        outOfMemory = true;
    }
    progress.close();
    if (outOfMemory || !status.Ok()) {
        m_list->DeleteAllItems();
        ui::ShowAppMessage(m_context, ui::message::kFileNotValid, ui::MessageKind::Error,
                           framework::MB_OK, this);
        return false;
    }
    if (status.cancelled) {
        m_list->DeleteAllItems();
        return false;
    }
    Resort();
    return true;
}

void CImportConfirmDlg::OnColumnClick(int column) {
    if (m_sortDescending == 0 && column == m_sortColumn) {
        m_sortDescending = 1;
    } else {
        m_sortDescending = 0;
        m_sortColumn = column;
    }
    SortLines();
}

void CImportConfirmDlg::Resort() {
    m_sortDescending = 1;
    OnColumnClick(m_sortColumn);
}

void CImportConfirmDlg::SortLines() {
    // One collation key per line, not two decodings per comparison.
    const int count = m_list->GetItemCount();
    platform::CollationKeys keys(m_context.sortLocale, m_context.codePage);
    keys.Reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        keys.Add(m_list->GetItemText(row, m_sortColumn));
    }
    const bool descending = m_sortDescending != 0;
    m_list->SortItems([this, &keys, descending](std::uint32_t key1, std::uint32_t key2) {
        const int row1 = m_list->FindItemByKey(key1);
        const int row2 = m_list->FindItemByKey(key2);
        if (row1 < 0 || row2 < 0) {
            return 0;
        }
        const int sign =
            keys.Compare(static_cast<std::size_t>(row1), static_cast<std::size_t>(row2));
        return descending ? -sign : sign;
    });
}

void CImportConfirmDlg::ShowSelectedCount() {
    SetDlgItemInt(kSelectedField, m_list->GetSelectedCount());
}

void CImportConfirmDlg::ShowNotice(std::uint32_t number) {
    ui::ShowAppMessage(m_context, number, ui::MessageKind::Notice, framework::MB_OK, this);
}

void CImportConfirmDlg::OnEdit() {
    const int selected = m_list->GetSelectedCount();
    if (selected == 0) {
        ShowNotice(ui::message::kNothingSelected);
        return;
    }
    if (selected > 1) {
        ShowNotice(ui::message::kOneAtATime);
        return;
    }
    const int row = m_list->GetNextItem(-1, framework::LVNI_SELECTED);
    const bool japanese = m_context.IsJapaneseEdition();
    CMailAddressDlg editor(m_context, &m_target, this);
    editor.m_mode = editors::EditorMode::Edit;
    editor.m_name = m_list->GetItemText(row, 1);
    editor.m_nameJa = japanese ? m_list->GetItemText(row, 2) : std::string();
    editor.m_mailAddress = m_list->GetItemText(row, AddressColumn());
    editor.m_comment = m_list->GetItemText(row, CommentColumn());
    editor.m_number.clear();
    if (editor.DoModal() == framework::IDOK) {
        // The editor accepted the values: the mark goes.
        m_list->SetItemText(row, 0, "");
        m_list->SetItemText(row, 1, editor.m_name);
        if (japanese) {
            m_list->SetItemText(row, 2, editor.m_nameJa);
        }
        m_list->SetItemText(row, AddressColumn(), editor.m_mailAddress);
        m_list->SetItemText(row, CommentColumn(), editor.m_comment);
    }
    Resort();
}

void CImportConfirmDlg::OnAdd() {
    const int selected = m_list->GetSelectedCount();
    // Every selected line counts, the faulty ones that will be skipped too.
    if (m_target.GetRowCount() + selected > kMaxEntries) {
        ShowNotice(ui::message::kBookFull);
        return;
    }
    if (selected == 0) {
        ShowNotice(ui::message::kNothingSelected);
        return;
    }
    const bool japanese = m_context.IsJapaneseEdition();
    const std::uint32_t codePage = m_context.codePage;
    const std::vector<int> rows = m_list->GetSelectedRows();
    bool added = false;
    for (const int row : rows) {
        if (m_list->GetItemText(row, 0) == "!") {
            continue;
        }
        // A name never goes past the 16 bytes of a display name, nor splits a character there.
        std::string name =
            book::CutToBytes(m_list->GetItemText(row, 1), book::kMaxNameBytes, codePage);
        const std::string address = m_list->GetItemText(row, AddressColumn());
        const std::string comment = m_list->GetItemText(row, CommentColumn());
        const int number = m_target.FindFreeNumber();
        if (japanese) {
            std::string name2 =
                book::CutToBytes(m_list->GetItemText(row, 2), book::kMaxNameBytes, codePage);
            if (m_target.IsNameInNamePairs(name, 1)) {
                name = m_target.MakeUniquePairName(name, 1);
            }
            if (m_target.IsNameInNamePairs(name2, 0)) {
                name2 = m_target.MakeUniquePairName(name2, 0);
            }
            m_target.AddRecord(ImportedEntry(name, number, address, comment, name2));
        } else {
            if (m_target.IsNameInList(name)) {
                int suffix = 0;
                name = book::MakeUniqueName(
                    name,
                    [this](std::string_view candidate) { return m_target.IsNameInList(candidate); },
                    codePage, suffix, 2);
            }
            m_target.AddRecord(ImportedEntry(name, number, address, comment, {}));
        }
        added = true;
    }
    // Bottom up, so that the rows still to visit keep their places.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (m_list->GetItemText(*it, 0) == "!") {
            m_list->SetItemState(*it, 0, framework::LVIS_SELECTED | framework::LVIS_FOCUSED);
        } else {
            m_list->DeleteItem(*it);
        }
    }
    ShowSelectedCount();
    m_target.Resort();
    if (added) {
        m_target.SetDirty(true);
        m_addedLines = true;
    }
    if (QWidget* back = GetDlgItem(framework::IDCANCEL)) {
        back->setEnabled(false);
    }
}

void CImportConfirmDlg::OnCancel() {
    if (m_addedLines) {
        EndDialog(framework::IDOK);
        return;
    }
    framework::ModalDialog::OnCancel();
}
