#include "view/CAddrConfigView.h"

#include <algorithm>
#include <numeric>

#include <QHeaderView>
#include <QLayout>
#include <QResizeEvent>
#include <QShowEvent>
#include <QUndoStack>

#include "book/CAddrConfigDoc.h"
#include "book/SharedDataFile.h"
#include "framework/ColumnWidth.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/CRuntime.h"
#include "platform/LanguageResources.h"
#include "platform/MultiByte.h"
#include "platform/NameFolding.h"
#include "platform/ProcessLocale.h"
#include "platform/SearchFolding.h"
#include "platform/SortCollation.h"
#include "ui/ColumnTitle.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/SideModel.h"
#include "ui/SideProxy.h"
#include "ui/UiContext.h"
#include "view/EditFlows.h"
#include "view/TextOrder.h"

namespace {

// The message pane's "12 of 87" while a search hides rows.
constexpr int kShownOfAllString = 2101;

}  // namespace

CAddrConfigView::CAddrConfigView(CAddrConfigDoc& document, const ui::UiContext& context,
                                 MainWindowHost& host, QWidget* parent)
    : QWidget(parent), m_document(document), m_context(context), m_host(host) {
    setObjectName(QStringLiteral("view101"));
    m_list = new framework::ListControl(this);
    m_list->setObjectName(QStringLiteral("id%1").arg(kListId));
    m_list->setProperty("controlId", kListId);
    m_list->SetOnHeaderClick([this](int column) { OnColumnClick(column); });
    // Shown from the start, so that every title is measured with the indicator's room.
    m_list->SetSortIndicator(m_sortColumn, m_sortDescending);
    m_records = new ui::SideModel(ui::Describe(book::Side::Mail), m_context.IsJapaneseEdition(),
                                  m_context.codePage, this);
    m_order = new ui::SideProxy(this);
    m_order->setSourceModel(m_records);
    m_list->ShowModel(m_order);
}

CAddrConfigView::~CAddrConfigView() {
    // The stack empties itself as it goes, after the window's commands are gone.
    if (m_undo != nullptr) {
        QObject::disconnect(m_undo, nullptr, this, nullptr);
    }
}

void CAddrConfigView::OnInitialUpdate() {
    // The window lays the view out before the view sizes its columns by the list's width.
    if (QWidget* frame = parentWidget(); frame != nullptr && frame->layout() != nullptr) {
        frame->layout()->activate();
    }
    OnSize();
    m_displayMode = std::nullopt;
    m_sortColumn = 0;

    BuildColumnTitles();
    SetDisplayMode(book::Side::Mail);
    if (m_session.Open(book::GetBookPath().value_or(std::string())) != book::SessionResult::Done) {
        // Without its working copies the program can show and keep nothing: say so.
        ui::ShowCatalogueMessage(m_context, ui::message::kWorkingCopiesFailed,
                                 ui::MessageKind::Error, framework::MB_OK, this);
    }
    LoadSide(m_session.MailWorkPath(), book::Side::Mail);
    m_dirty = false;
    SetFullRowSelect(true);
    m_list->SetSingleSelection(true);
}

void CAddrConfigView::BuildColumnTitles() {
    m_columnTitles.clear();
    for (const book::Side side : {book::Side::Mail, book::Side::Pc}) {
        for (const ui::Column& column : ui::Describe(side).columns) {
            m_columnTitles[column.title] = ui::ColumnTitle(m_context, column);
        }
    }
}

const ui::SideDescription& CAddrConfigView::SideShown() const {
    const ui::SideDescription* side = ui::DescribeShown(m_displayMode);
    return side != nullptr ? *side : ui::Describe(book::Side::Pc);
}

int CAddrConfigView::LastColumn() const {
    // Without a side the list keeps the last column of the wider one.
    return SideShown().LastColumn();
}

void CAddrConfigView::InsertColumns(const ui::SideDescription& side) {
    m_records->SetSide(side);
    QStringList titles;
    for (const ui::Column& column : side.columns) {
        titles << m_columnTitles[column.title];
    }
    m_records->SetColumnTitles(titles);
    int used = 0;
    for (std::size_t i = 0; i < side.columns.size(); ++i) {
        const ui::Column& column = side.columns[i];
        const QString& title = m_columnTitles[column.title];
        int width = 0;
        if (i + 1 == side.columns.size()) {
            // The rest of the list, but never less than the title needs, even once FitLastColumn
            // has given 16 pixels to the scroll bar.
            width = std::max(m_list->GetWindowWidth() - used - 4,
                             framework::TitleWidth(*m_list->header(), title) + 16);
        } else {
            const int designed = column.field == ui::Field::Name && m_context.IsJapaneseEdition()
                                     ? ui::kJapaneseNameWidth
                                     : column.width;
            width = framework::ColumnWidth(designed, title, m_list->font(), *m_list->header());
        }
        width = KeptWidthOr(side.side, static_cast<int>(i), width);
        m_list->SetColumnWidth(static_cast<int>(i), width);
        used += width;
    }
    // Columns come at full width, whatever the rows of the side before made of them.
    m_lastColumnFull = true;
}

bool CAddrConfigView::SetDisplayMode(book::Side side) {
    if (!m_displayMode) {
        InsertColumns(ui::Describe(book::Side::Mail));
        m_displayMode = book::Side::Mail;
        return true;
    }
    if (side == m_displayMode) {
        return false;
    }
    m_displayMode = side;
    InsertColumns(ui::Describe(side));
    return true;
}

bool CAddrConfigView::ShowSide(book::Side side) {
    if (!SetDisplayMode(side)) {
        return false;
    }
    // The side's commands are set before the rows load: a book that cannot be read grays them
    // again while loading.
    const bool mail = side == book::Side::Mail;
    framework::CommandSet& commands = m_host.Commands();
    commands.EnableMenuItem(framework::ID_VIEW_MAIL_SIDE, !mail);
    commands.EnableMenuItem(framework::ID_VIEW_PC_SIDE, mail);
    // CSV import exists on the mail side only.
    commands.EnableMenuItem(framework::ID_FILE_CSV_IMPORT, mail);
    ReloadSide(side);
    return true;
}

void CAddrConfigView::ReloadSide(book::Side side) {
    LoadSide(m_session.WorkPath(side), side);
}

bool CAddrConfigView::LoadSide(const std::string& path, book::Side side) {
    m_document.ResetGroups();
    m_records->ResetRecords({});
    ShowBookReadable();
    // One read of the copy: the entries as they come, the member lines into the group table.
    std::vector<book::AddressEntry> entries;
    if (!path.empty()) {
        m_document.ReadBook(path, side, entries);
    }
    if (entries.empty()) {
        // A copy without entries keeps no group either, members of none included.
        m_document.ResetGroups();
        ShowRowCount();  // the pane must not keep the count of the side shown before
        return true;
    }
    ReportLoadLosses(path, entries);
    // The records stay in file order; the list shows them last record first before it sorts
    // them, as rows put at the top one by one would stand.
    m_records->ResetRecords(RecordsOf(std::move(entries), side));
    // Row by row the column would narrow once, when the scroll bar came: the same at the end.
    FitLastColumn();
    Resort();  // and the count with it
    return true;
}

ui::SideRecord RecordOf(book::AddressEntry entry, const ui::SideDescription& side, bool japanese) {
    if (entry.kind != side.group.record) {
        entry.kind = side.address.record;
    }
    entry.password.clear();
    entry.checkLevel = 0;
    if (!japanese) {
        entry.name2.clear();
    }
    return ui::SideRecord{std::move(entry)};
}

std::vector<ui::SideRecord> CAddrConfigView::RecordsOf(std::vector<book::AddressEntry> entries,
                                                       book::Side side) const {
    std::vector<ui::SideRecord> records;
    records.reserve(entries.size());
    for (book::AddressEntry& entry : entries) {
        records.push_back(
            RecordOf(std::move(entry), ui::Describe(side), m_context.IsJapaneseEdition()));
    }
    return records;
}

int CAddrConfigView::AddRecord(book::AddressEntry entry) {
    m_stepName = entry.name;
    const int source = m_records->AddRecord(
        RecordOf(std::move(entry), SideShown(), m_context.IsJapaneseEdition()));
    // What the operator just made stays in sight until the search changes.
    m_order->Pin(source);
    FitLastColumn();
    ShowRowCount();
    return m_order->ShownRow(source);
}

int CAddrConfigView::SourceRowOf(int shownRow) const {
    return m_order->SourceRow(shownRow);
}

void CAddrConfigView::PinRecord(int sourceRow) {
    m_order->Pin(sourceRow);
}

int CAddrConfigView::ShownRowOf(int sourceRow) const {
    return m_order->ShownRow(sourceRow);
}

const ui::SideRecord* CAddrConfigView::RecordShown(int shownRow) const {
    const int source = SourceRowOf(shownRow);
    return source >= 0 ? &m_records->Record(source) : nullptr;
}

void CAddrConfigView::FitLastColumn() {
    if (IsLastColumnKept()) {
        return;  // the operator's width, scroll bar or not
    }
    const int last = LastColumn();
    if (m_list->GetCountPerPage() <= m_list->GetVerticalScrollMax()) {
        m_list->SetColumnWidth(last, m_list->GetColumnWidth(last) - (m_lastColumnFull ? 16 : 0));
        m_lastColumnFull = false;
    } else if (!m_lastColumnFull) {
        m_lastColumnFull = true;
        m_list->SetColumnWidth(last, m_list->GetColumnWidth(last) + 16);
    }
}

void CAddrConfigView::OnColumnClick(int column) {
    if (!m_sortDescending && column == m_sortColumn) {
        m_sortDescending = true;
    } else {
        m_sortDescending = false;
        m_sortColumn = column;
    }
    SortRecords();
    m_list->SetSortIndicator(m_sortColumn, m_sortDescending);
    ShowFirstSelected();
}

// Column 0 of the Japanese edition sorts by the first names; every other column by the texts it
// shows. Each record's collation key or text is made once per sort, not per comparison.
void CAddrConfigView::SortRecords() {
    const std::size_t count = m_records->Records().size();
    const std::uint32_t sortLocale = m_context.sortLocale;
    const std::uint32_t codePage = platform::CodePage();
    if (m_context.IsJapaneseEdition() && m_sortColumn == 0) {
        platform::CollationKeys names(sortLocale, codePage);
        names.Reserve(count);
        for (const ui::SideRecord& record : m_records->Records()) {
            names.Add(record.entry.name);
        }
        m_order->SortRows(
            [&names](int a, int b) {
                return names.Compare(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
            },
            m_sortDescending);
        return;
    }
    const auto columns = m_records->Side().columns;
    if (m_sortColumn < 0 || static_cast<std::size_t>(m_sortColumn) >= columns.size()) {
        return;
    }
    const ui::Field field = columns[static_cast<std::size_t>(m_sortColumn)].field;
    std::vector<std::string> texts;
    texts.reserve(count);
    for (const ui::SideRecord& record : m_records->Records()) {
        texts.push_back(m_records->FieldText(record, field));
    }
    m_order->SortRows(
        [&](int a, int b) {
            return CompareTexts(texts[static_cast<std::size_t>(a)],
                                texts[static_cast<std::size_t>(b)], sortLocale, codePage);
        },
        m_sortDescending);
}

void CAddrConfigView::Resort() {
    m_sortDescending = true;
    OnColumnClick(m_sortColumn);
    ShowRowCount();
}

void CAddrConfigView::SelectRow(int index) {
    m_list->SetItemState(index, framework::LVIS_SELECTED | framework::LVIS_FOCUSED,
                         framework::LVIS_SELECTED | framework::LVIS_FOCUSED);
    m_list->SetFocus();
}

void CAddrConfigView::ShowFirstSelected() {
    const int row = m_list->GetNextItem(-1, framework::LVNI_SELECTED);
    if (row >= 0) {
        m_list->EnsureVisible(row);
    }
}

void CAddrConfigView::ShowRowCount() {
    m_host.SetRowCountText(QString::number(m_records->rowCount()));
    // The message pane says what the search leaves shown; a book that could not be read keeps
    // saying so instead.
    if (!m_bookReadable) {
        return;
    }
    if (!m_order->IsFiltered()) {
        m_host.SetStatusText(QString());
        return;
    }
    QString text = m_context.resources != nullptr
                       ? m_context.resources->StringText(kShownOfAllString)
                       : QString();
    if (text.isEmpty()) {
        text = QStringLiteral("%1 of %2");
    }
    m_host.SetStatusText(text.arg(m_order->rowCount()).arg(m_records->rowCount()));
}

void CAddrConfigView::SetFilterText(const QString& text) {
    m_filterText = text;
    const bool ignoreWidth = m_context.IsJapaneseEdition();
    const QString folded = platform::FoldForSearch(text, ignoreWidth);
    if (folded.isEmpty()) {
        m_order->SetFilter(nullptr);
    } else {
        m_order->SetFilter(
            [this, folded](int source) { return RecordHolds(m_records->Record(source), folded); });
    }
    ShowRowCount();
    ShowFirstSelected();
}

bool CAddrConfigView::RecordHolds(const ui::SideRecord& record, const QString& folded) const {
    const bool japanese = m_context.IsJapaneseEdition();
    const std::uint32_t codePage = m_context.codePage;
    const auto holds = [&](std::string_view bytes) {
        return !bytes.empty() &&
               platform::FoldForSearch(bytes, codePage, japanese).contains(folded);
    };
    const book::AddressEntry& entry = record.entry;
    return holds(entry.name) || (japanese && holds(entry.name2)) ||
           holds(RecordText(record, ui::Field::Number)) ||
           holds(RecordText(record, ui::Field::Address)) ||
           holds(RecordText(record, ui::Field::Folder)) || holds(entry.comment);
}

void CAddrConfigView::FocusList() {
    m_list->SetFocus();
}

void CAddrConfigView::SetFullRowSelect(bool on) {
    m_list->SetFullRowSelect(on);
}

void CAddrConfigView::SetDirty(bool dirty) {
    m_dirty = dirty;
    m_host.EnableApply(dirty);
}

int CAddrConfigView::GetRowCount() const {
    return m_records->rowCount();
}

int CAddrConfigView::CountAddressRows() const {
    const auto& records = m_records->Records();
    return static_cast<int>(
        std::count_if(records.begin(), records.end(),
                      [this](const ui::SideRecord& record) { return !IsGroupRecord(record); }));
}

bool CAddrConfigView::IsGroupRecord(const ui::SideRecord& record) const {
    return record.entry.kind == SideShown().group.record;
}

std::string CAddrConfigView::RecordText(const ui::SideRecord& record, ui::Field field) const {
    // A field the side shown has no column of holds no text.
    return SideShown().ColumnOf(field) >= 0 ? m_records->FieldText(record, field) : std::string();
}

bool CAddrConfigView::IsTextInListColumn(std::string_view text, ui::Field field) const {
    if (SideShown().ColumnOf(field) < 0) {
        return false;
    }
    const auto& records = m_records->Records();
    return std::any_of(records.begin(), records.end(), [&](const ui::SideRecord& record) {
        return platform::MbsCmp(m_records->FieldText(record, field), text) == 0;
    });
}

bool CAddrConfigView::IsNameInList(std::string_view text) const {
    const auto& records = m_records->Records();
    const std::uint32_t codePage = platform::CodePage();
    return std::any_of(records.begin(), records.end(), [&](const ui::SideRecord& record) {
        return platform::SameNameIgnoringCase(m_records->FieldText(record, ui::Field::Name), text,
                                              codePage);
    });
}

bool CAddrConfigView::IsNameInNamePairs(std::string_view text, int selector) const {
    if (!m_context.IsJapaneseEdition()) {
        return false;
    }
    const auto& records = m_records->Records();
    return std::any_of(records.begin(), records.end(), [&](const ui::SideRecord& record) {
        return platform::MbsIEqual(selector == 1 ? record.entry.name : record.entry.name2, text);
    });
}

std::string CAddrConfigView::FindNameByName2(std::string_view name2) const {
    if (!m_context.IsJapaneseEdition()) {
        return {};
    }
    for (const ui::SideRecord& record : m_records->Records()) {
        if (platform::MbsCmp(record.entry.name2, name2) == 0) {
            return record.entry.name;
        }
    }
    return {};
}

bool CAddrConfigView::GetMemberCandidates(std::span<book::GroupMember> members) const {
    if (m_records->rowCount() == 0) {
        return false;
    }
    const bool japanese = m_context.IsJapaneseEdition();
    std::size_t next = 0;
    // In the list's order, the rows a filter hides too.
    for (const int source : m_order->SortedSourceRows()) {
        if (next == members.size()) {
            break;
        }
        const ui::SideRecord& record = m_records->Record(source);
        if (IsGroupRecord(record)) {
            continue;
        }
        book::GroupMember& member = members[next++];
        // The first name is the member's key; the second is what the group dialogs show.
        member.name = record.entry.name;
        if (japanese) {
            member.name2 = record.entry.name2;
        }
        member.address = RecordText(record, ui::Field::Address);
        // Empty on the mail side, which has no folder column.
        member.folderNo = RecordText(record, ui::Field::Folder);
    }
    return true;
}

bool CAddrConfigView::DeleteRowByNumber(std::int32_t regNo) {
    const auto& records = m_records->Records();
    for (std::size_t row = 0; row < records.size(); ++row) {
        // Only a group is freed with its last member: a destination under the same number (a
        // book with repeated numbers) stays.
        if (IsGroupRecord(records[row]) && records[row].entry.regNo == regNo) {
            m_records->RemoveRecord(static_cast<int>(row));
            return true;
        }
    }
    return false;
}

void CAddrConfigView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize();
}

void CAddrConfigView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        // The list measures its page only once it is laid out on the screen, and the first load
        // comes before that: judge the scroll bar again now.
        m_shownOnce = true;
        FitLastColumn();
    }
}

void CAddrConfigView::OnSize() {
    // The right and bottom edges are the first pixels past the list; an empty view still gets a
    // list of its own size.
    const QRect view = rect();
    const int right = view.isEmpty() ? 515 : view.width() - 10;
    const int bottom = view.isEmpty() ? 50 : view.height() - 10;
    m_list->setGeometry(10, 20, right - 10, bottom - 20);
}
