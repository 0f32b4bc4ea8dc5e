#include "editors/CImportConfirmDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <new>
#include <numeric>
#include <optional>
#include <vector>

#include "framework/CodePageLineEdit.h"

#include "book/CsvRowTable.h"
#include "book/UniqueName.h"
#include "editors/CMailAddressDlg.h"
#include "editors/EditorSupport.h"
#include "editors/ImportLineDelegate.h"
#include "editors/ImportLines.h"
#include "editors/ImportProgress.h"
#include "editors/ImportTarget.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/CodePageText.h"
#include "platform/LanguageResources.h"
#include "platform/SortCollation.h"
#include "ui/ColumnTitle.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "validate/CInputCheck.h"

namespace {

constexpr int kMaxEntries = book::kMaxEntriesPerSide;
constexpr int kListWidth = 600;
constexpr int kListHeight = 260;
constexpr int kMarkWidth = 20;

// The notice after Add names this many changed names, then counts the rest.
constexpr std::size_t kNamesListed = 10;
constexpr std::size_t kMaxAddressBytes = 64;

// Add changed a name: the notice after it says from what to what.
void NoteChangedName(std::vector<QString>& changes, const ui::UiContext& context,
                     const std::string& read, const std::string& added) {
    if (read != added) {
        changes.push_back(context.FormatMessageText(
            ui::message::kCsvNameChange,
            QStringList{platform::DecodeForDisplay(read, context.codePage),
                        platform::DecodeForDisplay(added, context.codePage)}));
    }
}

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
      m_list(new framework::ListControl(this)),
      m_lines(new ImportLines(context.IsJapaneseEdition(), context.codePage, this)) {
    m_list->ShowModel(m_lines);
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
    QLabel* summary = AddLabel(kSummaryLabel);
    summary->setWordWrap(true);
    grid->addWidget(summary, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 2);

    auto* count = new QHBoxLayout;
    count->addWidget(AddLabel(kSelectedLabel));
    framework::CodePageLineEdit* field = AddEdit(kSelectedField);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMaximumWidth(80);
    count->addWidget(field);
    count->addStretch(1);
    grid->addLayout(count, 2, 0, 1, 2);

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
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);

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
    m_delegate->SetToolTips([this](int row) { return LineToolTip(row); });
    m_list->setItemDelegate(m_delegate);
    SetDlgItemInt(kSelectedField, 0);

    InsertColumns();
    if (!LoadLines()) {
        EndDialog(framework::IDCANCEL);
    }
    return true;
}

void CImportConfirmDlg::InsertColumns() {
    const std::vector<FieldColumn> fields = FieldColumns(m_context, *m_list, 1);
    QStringList titles{QString()};
    for (const FieldColumn& field : fields) {
        titles << field.title;
    }
    m_lines->SetTitles(titles);
    m_list->SetColumnWidth(0, kMarkWidth);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        m_list->SetColumnWidth(static_cast<int>(i) + 1, fields[i].width);
    }
}

std::string CImportConfirmDlg::LineText(int row, int column) const {
    return std::string(m_lines->Text(row, column));
}

std::vector<CImportConfirmDlg::FieldColumn> CImportConfirmDlg::FieldColumns(
    const ui::UiContext& context, const framework::ListControl& list, int first) {
    const bool japanese = context.IsJapaneseEdition();
    constexpr ui::TitlePlace header = ui::TitlePlace::ListHeader;
    const QString address = ui::ColumnTitle(context, book::Side::Mail, ui::Field::Address);
    const QString comment = ui::ColumnTitle(context, book::Side::Mail, ui::Field::Comment);
    std::vector<FieldColumn> columns;
    if (japanese) {
        columns.push_back({ui::NamePartTitle(context, ui::NamePart::Roman, header), 120});
        columns.push_back({ui::NamePartTitle(context, ui::NamePart::Japanese, header), 120});
    } else {
        columns.push_back({ui::ColumnTitle(context, book::Side::Mail, ui::Field::Name), 120});
    }
    columns.push_back({address, 200});
    const int used = (first > 0 ? kMarkWidth : 0) + (japanese ? 120 + 120 + 200 : 120 + 200);
    const int width = std::max(list.width(), list.minimumWidth());
    columns.push_back({comment, std::max(width - used - 4, 0)});
    return columns;
}

void CImportConfirmDlg::InsertFieldColumns(const ui::UiContext& context,
                                           framework::ListControl& list, int first) {
    int column = first;
    for (const FieldColumn& field : FieldColumns(context, list, first)) {
        list.InsertColumn(column++, field.title, field.width);
    }
}

int CImportConfirmDlg::AddressColumn() const {
    return m_context.IsJapaneseEdition() ? 3 : 2;
}

int CImportConfirmDlg::CommentColumn() const {
    return m_context.IsJapaneseEdition() ? 4 : 3;
}

bool CImportConfirmDlg::LoadLines() {
    // A large file takes a while: a worker thread reads the rows into a compact table and puts
    // them in the order the list starts in, so the window answers throughout; the list then
    // shows that table itself, and Cancel goes back to the mapping.
    ImportProgress progress(m_context, this);
    progress.SetStage(ui::message::kCsvReadingProgress);
    const book::Edition edition = book::EditionOf(m_context.languageId);
    book::CsvStatus status;
    book::CsvRowTable table;
    std::vector<std::uint32_t> order;
    const auto work = [&] {
        status = book::ReadCsvRows(m_csvPath, m_options, m_columns, edition, table,
                                   [&](std::uint64_t done, std::uint64_t total) {
                                       progress.SetCount(table.Size());
                                       progress.SetShare(done, total);
                                       return !progress.Cancelled();
                                   });
        if (!status.Ok() || status.cancelled || progress.Cancelled()) {
            return;
        }
        const std::size_t count = table.Size();
        progress.SetStage(ui::message::kCsvSortingProgress);
        progress.SetCount(count);
        // The list starts sorted by name: one collation key per row, a stable order of places.
        order = SortedOrder(
            count, [&table](std::size_t row) { return table.Row(row).name; }, false);
    };
    m_nextRowKey = 0;
    ImportProgress::Outcome outcome = progress.Run(work);
    if (outcome == ImportProgress::Outcome::Done && status.Ok() && !status.cancelled &&
        !progress.Cancelled()) {
        const std::size_t count = table.Size();
        try {
            m_lines->Adopt(std::move(table), order);
        } catch (const std::bad_alloc&) {
            outcome = ImportProgress::Outcome::Failed;
        }
        m_nextRowKey = count == 0 ? 0 : ImportLines::KeyOfLine(count - 1);
        m_sortDescending = 0;
        if (outcome == ImportProgress::Outcome::Done && !CountLines(progress)) {
            outcome = ImportProgress::Outcome::Cancelled;
        }
    }
    if (outcome == ImportProgress::Outcome::Failed || !status.Ok()) {
        // More rows than memory, or a file that gave out: the book is untouched, and the
        // operator is told.
        m_lines->Clear();
        ui::ShowAppMessage(m_context, ui::message::kFileNotValid, ui::MessageKind::Error,
                           framework::MB_OK, this);
        return false;
    }
    if (outcome == ImportProgress::Outcome::Cancelled || status.cancelled || progress.Cancelled()) {
        m_lines->Clear();
        return false;
    }
    return true;
}

std::vector<std::uint32_t> CImportConfirmDlg::SortedOrder(
    std::size_t count, const std::function<std::string_view(std::size_t)>& textOf,
    bool descending) const {
    // One collation key per place, not two decodings per comparison; the keys go before the
    // order is used.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    platform::CollationKeys keys(m_context.sortLocale, m_context.codePage);
    keys.Reserve(count);
    for (std::size_t place = 0; place < count; ++place) {
        keys.Add(textOf(place));
    }
    std::stable_sort(order.begin(), order.end(),
                     [&keys, descending](std::uint32_t a, std::uint32_t b) {
                         const int sign = keys.Compare(a, b);
                         return descending ? sign > 0 : sign < 0;
                     });
    return order;
}

void CImportConfirmDlg::OnColumnClick(int column) {
    // The same column again turns an ascending order round; any other click sorts ascending.
    SortBy(column, m_sortDescending == 0 && column == m_sortColumn);
}

void CImportConfirmDlg::Resort() {
    m_sortDescending = 1;
    OnColumnClick(m_sortColumn);
}

void CImportConfirmDlg::SortBy(int column, bool descending) {
    const std::int32_t oldColumn = m_sortColumn;
    const std::int32_t oldDescending = m_sortDescending;
    m_sortColumn = column;
    m_sortDescending = descending ? 1 : 0;
    ImportProgress progress(m_context, this);
    if (!SortLines(progress)) {
        // Cancelled: the lines keep their order, and so does what says which it is.
        m_sortColumn = oldColumn;
        m_sortDescending = oldDescending;
    }
}

bool CImportConfirmDlg::SortLines(ImportProgress& progress) {
    const int count = m_list->GetItemCount();
    if (count < 2) {
        return true;
    }
    progress.SetStage(ui::message::kCsvSortingProgress);
    progress.SetCount(static_cast<std::uint64_t>(count));
    // The worker reads the list while the progress keeps the operator from changing it.
    const int column = m_sortColumn;
    std::vector<std::uint32_t> order;
    const ImportProgress::Outcome outcome = progress.Run([&] {
        order = SortedOrder(
            static_cast<std::size_t>(count),
            [this, column](std::size_t row) {
                return m_lines->Text(static_cast<int>(row), column);
            },
            m_sortDescending != 0);
    });
    if (outcome != ImportProgress::Outcome::Done) {
        return false;
    }
    m_lines->Reorder(order);
    return true;
}

CImportConfirmDlg::AddedNames CImportConfirmDlg::NamesAsAdded(int row) const {
    // The same cuts and suffixes as Add, asked of the list as it is now.
    const std::uint32_t codePage = m_context.codePage;
    AddedNames names;
    const std::string& name = LineText(row, 1);
    names.name = book::CutToBytes(name, book::kMaxNameBytes, codePage);
    names.nameCut = names.name.size() != name.size();
    int suffix = 0;
    if (m_context.IsJapaneseEdition()) {
        const std::string& name2 = LineText(row, 2);
        names.name2 = book::CutToBytes(name2, book::kMaxNameBytes, codePage);
        names.name2Cut = names.name2.size() != name2.size();
        const auto unique = [&](std::string& text, bool& renamed, int selector) {
            if (m_target.IsNameInNamePairs(text, selector)) {
                text = book::MakeUniqueName(
                    text,
                    [this, selector](std::string_view candidate) {
                        return m_target.IsNameInNamePairs(candidate, selector);
                    },
                    codePage, suffix);
                renamed = true;
            }
        };
        unique(names.name, names.nameRenamed, 1);
        unique(names.name2, names.name2Renamed, 0);
    } else if (m_target.IsNameInList(names.name)) {
        names.name = book::MakeUniqueName(
            names.name,
            [this](std::string_view candidate) { return m_target.IsNameInList(candidate); },
            codePage, suffix, 2);
        names.nameRenamed = true;
    }
    return names;
}

QString CImportConfirmDlg::LineToolTip(int row) const {
    if (row < 0 || row >= m_list->GetItemCount()) {
        return {};
    }
    const auto text = [this](std::uint32_t number, const std::string& insert = {}) {
        return m_context.FormatMessageText(
            number, QStringList{platform::DecodeForDisplay(insert, m_context.codePage)});
    };
    QStringList said;
    const std::string& mark = LineText(row, 0);
    if (mark == "!") {
        const CInputCheck check(m_context.languageId);
        const std::string& address = LineText(row, AddressColumn());
        if (check.IsValidDisplayName(LineText(row, 1)) == 0) {
            said << text(ui::message::kCsvNameRefusedTip);
        }
        if (address.empty()) {
            said << text(ui::message::kCsvNoAddressTip);
        } else if (address.size() > kMaxAddressBytes) {
            said << text(ui::message::kCsvAddressTooLongTip);
        } else if (check.IsValidMailChars(address) == 0) {
            said << text(ui::message::kCsvAddressRefusedTip);
        }
        if (said.isEmpty()) {
            // What the texts no longer show: a character the code page could not hold.
            said << text(ui::message::kCsvUnconvertibleTip);
        }
        return said.join(QLatin1Char('\n'));
    }
    if (LineText(row, 1).empty()) {
        said << text(ui::message::kCsvNoNameTip);
    }
    const AddedNames names = NamesAsAdded(row);
    if (names.nameCut && !names.nameRenamed) {
        said << text(ui::message::kCsvNameCutTip, names.name);
    }
    if (names.nameRenamed) {
        said << text(
            names.nameCut ? ui::message::kCsvNameCutRenamedTip : ui::message::kCsvNameRenamedTip,
            names.name);
    }
    if (names.name2Cut && !names.name2Renamed) {
        said << text(ui::message::kCsvName2CutTip, names.name2);
    }
    if (names.name2Renamed) {
        said << text(ui::message::kCsvName2RenamedTip, names.name2);
    }
    return said.join(QLatin1Char('\n'));
}

bool CImportConfirmDlg::CountLines(ImportProgress& progress) {
    const int count = m_list->GetItemCount();
    progress.SetStage(ui::message::kCsvCheckingProgress);
    progress.SetCount(0, static_cast<std::uint64_t>(count));
    int row = 0;
    int faults = 0;
    int changed = 0;
    // On the interface thread, since it asks the main list; in slices, so that it answers.
    const ImportProgress::Outcome outcome = progress.RunSlices([&] {
        QElapsedTimer slice;
        slice.start();
        while (row < count && slice.elapsed() < ImportProgress::kSliceMs) {
            for (const int end = std::min(count, row + 256); row < end; ++row) {
                if (LineText(row, 0) == "!") {
                    ++faults;
                } else if (NamesAsAdded(row).Changed()) {
                    ++changed;
                }
            }
        }
        progress.SetCount(static_cast<std::uint64_t>(row), static_cast<std::uint64_t>(count));
        return row >= count;
    });
    if (outcome != ImportProgress::Outcome::Done) {
        return false;
    }
    m_faultRows = faults;
    m_changedRows = changed;
    ShowSummary();
    return true;
}

void CImportConfirmDlg::RecountLines() {
    ImportProgress progress(m_context, this);
    if (!CountLines(progress)) {
        // Cancelled: the counts say nothing now rather than something wrong.
        m_faultRows = -1;
        m_changedRows = -1;
        SetDlgItemText(kSummaryLabel, QString());
    }
}

void CImportConfirmDlg::ShowSummary() {
    SetDlgItemText(kSummaryLabel,
                   m_context.FormatMessageText(
                       ui::message::kCsvSummary,
                       QStringList{QString::number(m_list->GetItemCount()),
                                   QString::number(m_faultRows), QString::number(m_changedRows)}));
}

void CImportConfirmDlg::ShowChangedNames(const std::vector<QString>& changes) {
    if (changes.empty()) {
        return;
    }
    QStringList lines;
    for (std::size_t i = 0; i < changes.size() && i < kNamesListed; ++i) {
        lines << changes[i];
    }
    if (changes.size() > kNamesListed) {
        lines << m_context.FormatMessageText(
            ui::message::kCsvMoreNames,
            QStringList{QString::number(changes.size() - kNamesListed)});
    }
    ui::ShowCatalogueMessage(m_context, ui::message::kCsvNamesChanged,
                             QStringList{lines.join(QLatin1Char('\n'))}, ui::MessageKind::Notice,
                             framework::MB_OK, this);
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
    editor.m_name = LineText(row, 1);
    editor.m_nameJa = japanese ? LineText(row, 2) : std::string();
    editor.m_mailAddress = LineText(row, AddressColumn());
    editor.m_comment = LineText(row, CommentColumn());
    editor.m_number.clear();
    if (editor.DoModal() == framework::IDOK) {
        // The editor accepted the values: the mark goes.
        std::array<std::string, 5> texts;
        texts[1] = editor.m_name;
        if (japanese) {
            texts[2] = editor.m_nameJa;
        }
        texts[static_cast<std::size_t>(AddressColumn())] = editor.m_mailAddress;
        texts[static_cast<std::size_t>(CommentColumn())] = editor.m_comment;
        m_lines->SetTexts(row, texts);
    }
    Resort();
    RecountLines();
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
    std::vector<QString> changes;
    for (const int row : rows) {
        if (LineText(row, 0) == "!") {
            continue;
        }
        // A name never goes past the 16 bytes of a display name, nor splits a character there.
        std::string name = book::CutToBytes(LineText(row, 1), book::kMaxNameBytes, codePage);
        const std::string address = LineText(row, AddressColumn());
        const std::string comment = LineText(row, CommentColumn());
        const int number = m_target.FindFreeNumber();
        if (japanese) {
            std::string name2 = book::CutToBytes(LineText(row, 2), book::kMaxNameBytes, codePage);
            if (m_target.IsNameInNamePairs(name, 1)) {
                name = m_target.MakeUniquePairName(name, 1);
            }
            if (m_target.IsNameInNamePairs(name2, 0)) {
                name2 = m_target.MakeUniquePairName(name2, 0);
            }
            m_target.AddRecord(ImportedEntry(name, number, address, comment, name2));
            NoteChangedName(changes, m_context, LineText(row, 1), name);
            NoteChangedName(changes, m_context, LineText(row, 2), name2);
        } else {
            if (m_target.IsNameInList(name)) {
                int suffix = 0;
                name = book::MakeUniqueName(
                    name,
                    [this](std::string_view candidate) { return m_target.IsNameInList(candidate); },
                    codePage, suffix, 2);
            }
            m_target.AddRecord(ImportedEntry(name, number, address, comment, {}));
            NoteChangedName(changes, m_context, LineText(row, 1), name);
        }
        added = true;
    }
    // Bottom up, so that the rows still to visit keep their places.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (LineText(*it, 0) == "!") {
            m_list->SetItemState(*it, 0, framework::LVIS_SELECTED | framework::LVIS_FOCUSED);
        } else {
            m_lines->RemoveLine(*it);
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
    // The book holds more names now: what Add would change of the rest may have changed too.
    RecountLines();
    ShowChangedNames(changes);
}

void CImportConfirmDlg::OnCancel() {
    if (m_addedLines) {
        EndDialog(framework::IDOK);
        return;
    }
    framework::ModalDialog::OnCancel();
}
