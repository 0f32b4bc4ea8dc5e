#include "view/CAddrConfigView.h"

#include <algorithm>
#include <numeric>

#include <QHeaderView>
#include <QLayout>
#include <QResizeEvent>
#include <QShowEvent>

#include "book/CAddrConfigDoc.h"
#include "book/SharedDataFile.h"
#include "framework/ColumnWidth.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/CRuntime.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"
#include "platform/SortCollation.h"
#include "ui/ColumnTitle.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "view/EditFlows.h"
#include "view/TextOrder.h"

CAddrConfigView::CAddrConfigView(CAddrConfigDoc& document, const ui::UiContext& context,
                                 MainWindowHost& host, QWidget* parent)
    : QWidget(parent), m_document(document), m_context(context), m_host(host) {
    setObjectName(QStringLiteral("view101"));
    m_list = new framework::ListControl(this);
    m_list->setObjectName(QStringLiteral("id%1").arg(kListId));
    m_list->setProperty("controlId", kListId);
    m_list->SetOnHeaderClick([this](int column) { OnColumnClick(column); });
}

CAddrConfigView::~CAddrConfigView() = default;

void CAddrConfigView::OnInitialUpdate() {
    // The window lays the view out before the view sizes its columns by the list's width.
    if (QWidget* frame = parentWidget(); frame != nullptr && frame->layout() != nullptr) {
        frame->layout()->activate();
    }
    OnSize();
    m_displayMode = std::nullopt;
    m_sortColumn = 0;
    m_nextRowKey = 0;
    m_list->SetImageList({ui::RowIcon(ImgMailAddress), ui::RowIcon(ImgMailGroup),
                          ui::RowIcon(ImgPcAddress), ui::RowIcon(ImgPcGroup)});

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
        m_list->InsertColumn(static_cast<int>(i), title, width);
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
    m_list->DeleteAllItems();
    m_namePairs.ClearNamePairs();
    while (m_list->GetColumnCount() > 0) {
        m_list->DeleteColumn(0);
    }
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
    LoadSide(side == book::Side::Mail ? m_session.MailWorkPath() : m_session.PcWorkPath(), side);
}

bool CAddrConfigView::LoadSide(const std::string& path, std::optional<book::Side> side) {
    m_document.ResetGroups();
    m_nextRowKey = 0;
    ShowBookReadable();
    const int count = path.empty() ? 0
                      : side       ? m_document.CountEntries(path, *side)
                                   : m_document.CountEntries(path);
    if (count <= 0) {
        ShowRowCount();  // the pane must not keep the count of the side shown before
        return true;
    }
    std::vector<book::AddressEntry> records(static_cast<std::size_t>(count));
    const int filled =
        side ? m_document.ReadBook(path, *side, records) : m_document.ReadBook(path, records);
    const auto read = static_cast<std::size_t>(std::max(filled, 0));
    ReportLoadLosses(path, std::span(records).first(read));
    const bool japanese = m_context.IsJapaneseEdition();
    // A whole book, read into a list of no side, takes its kinds from the PC side and its columns
    // from the mail side.
    const ui::SideDescription& kinds = ui::Describe(side.value_or(book::Side::Pc));
    const ui::SideDescription& layout = ui::Describe(side.value_or(book::Side::Mail));
    // Every record goes on top of the rows before it, so the block holds them last record first;
    // keys and name pairs still follow the file's order. One insertion for all: at the top one
    // by one, each row would move every row below it.
    std::vector<framework::ListRow> rows(static_cast<std::size_t>(std::max(filled, 0)));
    for (int i = 0; i < filled; ++i) {
        const book::AddressEntry& entry = records[static_cast<std::size_t>(i)];
        const bool group = entry.kind == kinds.group.record;
        const bool ownKind = entry.kind == kinds.address.record;
        const bool blankAddress = group && !layout.groupsShowAddress;
        framework::ListRow& row = rows[static_cast<std::size_t>(filled - 1 - i)];
        row.iconIndex = RowImageFor(group ? "G" : (ownKind ? "" : "--"));
        row.key = NextRowKey();
        for (const ui::Column& column : layout.columns) {
            switch (column.field) {
                case ui::Field::Name:
                    row.texts.push_back(japanese ? ui::PairedNameText(entry.name, entry.name2)
                                                 : entry.name);
                    break;
                case ui::Field::Number:
                    row.texts.push_back(ui::ThreeDigits(entry.regNo));
                    break;
                case ui::Field::Address:
                    row.texts.push_back(blankAddress ? std::string() : entry.address);
                    break;
                case ui::Field::Folder:
                    row.texts.push_back(blankAddress ? std::string()
                                                     : ui::ThreeDigits(entry.folderNo));
                    break;
                case ui::Field::Comment:
                    row.texts.push_back(entry.comment);
                    break;
            }
        }
        if (japanese) {
            m_namePairs.AddNamePair(row.key, entry.name, entry.name2);
        }
    }
    m_list->InsertItems(0, std::move(rows));
    if (filled > 0) {
        // Row by row the column would narrow once, when the scroll bar came: the same at the end.
        FitLastColumn();
    }
    Resort();  // and the count with it
    return true;
}

std::uint32_t CAddrConfigView::NextRowKey() {
    const std::uint32_t key = m_nextRowKey;
    m_nextRowKey = m_nextRowKey + 1 == 0xFFFFFFFFu ? 0 : m_nextRowKey + 1;
    return key;
}

int CAddrConfigView::RowImageFor(std::string_view marker) const {
    // Rows of no side take the PC side's icons.
    const ui::SideDescription& side = SideShown();
    return marker == "G" ? side.group.image : side.address.image;
}

int CAddrConfigView::AddRow(int index, std::string_view marker,
                            const std::vector<std::string>& texts) {
    const std::uint32_t key = NextRowKey();
    const int row = m_list->InsertItem(index, texts.empty() ? std::string() : texts.front(),
                                       RowImageFor(marker), key);
    for (std::size_t column = 1; column < texts.size(); ++column) {
        m_list->SetItemText(row, static_cast<int>(column), texts[column]);
    }
    FitLastColumn();
    ShowRowCount();
    return row;
}

int CAddrConfigView::AddRowJa(int index, std::string_view marker,
                              const std::vector<std::string>& texts, const std::string& name) {
    const int row = AddRow(index, marker, texts);
    const std::string name2 = texts.empty() ? std::string() : texts.front();
    std::uint32_t key = 0;
    GetRowKey(row, key);
    m_namePairs.AddNamePair(key, name, name2);
    m_list->SetItemText(row, SideShown().ColumnOf(ui::Field::Name),
                        ui::PairedNameText(name, name2));
    return row;
}

void CAddrConfigView::FitLastColumn() {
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
    if (m_context.IsJapaneseEdition() && m_sortColumn == 0) {
        SortByFirstNames();
    } else {
        SortByColumnTexts();
    }
    ShowFirstSelected();
}

// CompareRows's order for any other column, over the rows' places: no look-up of a row by its
// key per comparison.
void CAddrConfigView::SortByColumnTexts() {
    const int rows = m_list->GetItemCount();
    std::vector<std::string_view> texts;
    texts.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        texts.push_back(m_list->GetItemText(row, m_sortColumn));
    }
    const std::uint32_t sortLocale = m_context.sortLocale;
    const std::uint32_t codePage = platform::CodePage();
    SortRowPlaces([&](std::uint32_t a, std::uint32_t b) {
        return CompareTexts(texts[a], texts[b], sortLocale, codePage);
    });
}

// CompareRows's order for column 0 of the Japanese edition, with each row's first name decoded
// and made into a collation key once per sort instead of twice per comparison.
void CAddrConfigView::SortByFirstNames() {
    const int rows = m_list->GetItemCount();
    platform::CollationKeys names(m_context.sortLocale, platform::CodePage());
    names.Reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const NamePair* pair = m_namePairs.Find(m_list->GetItemData(row));
        names.Add(pair != nullptr ? std::string_view(pair->name) : std::string_view());
    }
    // The keys were made in row order, so a row's place is its name's key.
    SortRowPlaces([&names](std::uint32_t a, std::uint32_t b) { return names.Compare(a, b); });
}

void CAddrConfigView::SortRowPlaces(
    const std::function<int(std::uint32_t, std::uint32_t)>& compare) {
    const int sign = m_sortDescending ? -1 : 1;
    // Both orders are strict weak orders, so the standard sort serves, at no call through the
    // list per comparison.
    std::vector<std::uint32_t> order(static_cast<std::size_t>(m_list->GetItemCount()));
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(
        order.begin(), order.end(),
        [&compare, sign](std::uint32_t a, std::uint32_t b) { return sign * compare(a, b) < 0; });
    m_list->ReorderItems(order);
}

void CAddrConfigView::Resort() {
    m_sortDescending = true;
    OnColumnClick(m_sortColumn);
    ShowRowCount();
}

int CAddrConfigView::CompareRows(std::uint32_t key1, std::uint32_t key2) const {
    const int row1 = m_list->FindItemByKey(key1);
    const int row2 = m_list->FindItemByKey(key2);
    if (row2 < 0) {
        return 0;
    }
    const std::uint32_t codePage = platform::CodePage();
    int result = 0;
    if (m_context.IsJapaneseEdition() && m_sortColumn == 0) {
        const NamePair* pair1 = m_namePairs.Find(key1);
        const NamePair* pair2 = m_namePairs.Find(key2);
        result = platform::MbsICollate(pair1 != nullptr ? pair1->name : std::string(),
                                       pair2 != nullptr ? pair2->name : std::string(),
                                       m_context.sortLocale, codePage);
    } else {
        static const std::string empty;
        const std::string& a = row1 >= 0 ? m_list->GetItemText(row1, m_sortColumn) : empty;
        result = CompareTexts(a, m_list->GetItemText(row2, m_sortColumn), m_context.sortLocale,
                              codePage);
    }
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    return m_sortDescending ? -result : result;
}

void CAddrConfigView::SelectRow(int index) {
    m_list->SetItemState(index, framework::LVIS_SELECTED | framework::LVIS_FOCUSED,
                         framework::LVIS_SELECTED | framework::LVIS_FOCUSED);
    m_list->SetFocus();
}

bool CAddrConfigView::GetRowKey(int index, std::uint32_t& key) const {
    if (index < 0 || index >= m_list->GetItemCount()) {
        return false;
    }
    key = m_list->GetItemData(index);
    return true;
}

void CAddrConfigView::ShowFirstSelected() {
    const int row = m_list->GetNextItem(-1, framework::LVNI_SELECTED);
    if (row >= 0) {
        m_list->EnsureVisible(row);
    }
}

void CAddrConfigView::ShowRowCount() {
    m_host.SetRowCountText(QString::number(m_list->GetItemCount()));
}

void CAddrConfigView::SetFullRowSelect(bool on) {
    m_list->SetFullRowSelect(on);
}

void CAddrConfigView::SetDirty(bool dirty) {
    m_dirty = dirty;
    m_host.EnableApply(dirty);
}

int CAddrConfigView::GetRowCount() const {
    return m_list->GetItemCount();
}

int CAddrConfigView::CountAddressRows() const {
    int count = 0;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (!ui::IsGroupImage(m_list->GetIconIndex(row))) {
            ++count;
        }
    }
    return count;
}

bool CAddrConfigView::IsTextInListColumn(std::string_view text, ui::Field field) const {
    // A field the side shown has no column of holds no text.
    const int column = SideShown().ColumnOf(field);
    if (column < 0) {
        return false;
    }
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (platform::MbsCmp(m_list->GetItemText(row, column), text) == 0) {
            return true;
        }
    }
    return false;
}

bool CAddrConfigView::IsNameInList(std::string_view text) const {
    return m_list->FindItemString(text) >= 0;
}

bool CAddrConfigView::IsNameInNamePairs(std::string_view text, int selector) const {
    return m_namePairs.IsNameInNamePairs(text, selector);
}

std::string CAddrConfigView::FindNameByName2(std::string_view name2) const {
    return m_namePairs.FindNameByName2(name2);
}

bool CAddrConfigView::GetMemberCandidates(std::span<book::GroupMember> members) const {
    if (m_list->GetItemCount() == 0) {
        return false;
    }
    const ui::SideDescription& side = SideShown();
    const bool japanese = m_context.IsJapaneseEdition();
    std::size_t next = 0;
    for (int row = 0; row < m_list->GetItemCount() && next < members.size(); ++row) {
        if (ui::IsGroupImage(m_list->GetIconIndex(row))) {
            continue;
        }
        book::GroupMember& member = members[next++];
        if (japanese) {
            // The first name is the member's key; the second is what the group dialogs show.
            const std::uint32_t key = m_list->GetItemData(row);
            member.name = m_namePairs.FindNamePair(key, 1);
            member.name2 = m_namePairs.FindNamePair(key, 0);
        } else {
            member.name = RowText(*this, row, side, ui::Field::Name);
        }
        member.address = RowText(*this, row, side, ui::Field::Address);
        // Empty on the mail side, which has no folder column.
        member.folderNo = RowText(*this, row, side, ui::Field::Folder);
    }
    return true;
}

bool CAddrConfigView::DeleteRowByNumber(std::int32_t regNo) {
    const ui::SideDescription& side = SideShown();
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        // Only a group is freed with its last member: a destination under the same number (a
        // book with repeated numbers) stays.
        if (ui::IsGroupImage(m_list->GetIconIndex(row)) &&
            platform::Atol(RowText(*this, row, side, ui::Field::Number)) == regNo) {
            // The pair goes with its row, or its names would stay taken until the next load.
            m_namePairs.RemoveNamePair(m_list->GetItemData(row));
            m_list->DeleteItem(row);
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
