#include "framework/ListControl.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "framework/ListItemDelegate.h"
#include "framework/ListModel.h"
#include "framework/ListRoles.h"
#include "platform/NameFolding.h"
#include "platform/ProcessLocale.h"

namespace framework {
namespace {

constexpr int kIconSize = 16;
// Room above and below the taller of a line of text and an icon.
constexpr int kRowPadding = 2;

}  // namespace

ListControl::ListControl(QWidget* parent)
    : QTreeView(parent), m_model(new ListModel(this)), m_delegate(new ListItemDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    setUniformRowHeights(true);  // 100,000 rows lay out without asking each for its height
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setIconSize(QSize(kIconSize, kIconSize));
    setAllColumnsShowFocus(m_fullRowSelect);

    QHeaderView* titles = header();
    titles->setStretchLastSection(false);
    titles->setSectionsMovable(false);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setMinimumSectionSize(0);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setSectionResizeMode(QHeaderView::Interactive);

    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_onHeaderClick) {
            m_onHeaderClick(column);
        }
    });
    connect(titles, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (m_titlesPressed && m_onColumnResizedByUser) {
            m_onColumnResizedByUser(column, width);
        }
    });
    titles->viewport()->installEventFilter(this);
    WatchShownModel();

    UpdateRowHeight();
}

void ListControl::WatchShownModel() {
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_selectedStale = true;
        if (m_onSelectionChanged) {
            m_onSelectionChanged();
        }
    });
    // Rows that move carry their selection with them.
    const auto rowsMoved = [this] { m_selectedStale = true; };
    QAbstractItemModel* shown = model();
    connect(shown, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, rowsMoved);
    connect(shown, &QAbstractItemModel::columnsInserted, this, rowsMoved);
    connect(shown, &QAbstractItemModel::columnsRemoved, this, rowsMoved);
    connect(shown, &QAbstractItemModel::layoutChanged, this, rowsMoved);
    connect(shown, &QAbstractItemModel::modelReset, this, rowsMoved);
}

void ListControl::ShowModel(QAbstractItemModel* table) {
    QAbstractItemModel* next = table != nullptr ? table : m_model;
    if (next == model()) {
        return;
    }
    QObject::disconnect(model(), nullptr, this, nullptr);
    QObject::disconnect(selectionModel(), nullptr, this, nullptr);
    QItemSelectionModel* old = selectionModel();
    setModel(next);
    // setModel leaves the selection model it replaced to its caller.
    if (old != nullptr && old != selectionModel()) {
        old->deleteLater();
    }
    m_selectedStale = true;
    WatchShownModel();
}

bool ListControl::ShowsOwnRows() const {
    return model() == m_model;
}

QModelIndex ListControl::RowIndex(int row) const {
    return model()->index(row, 0);
}

ListControl::~ListControl() {
    // The model and the selection model outlive this part of the object; nothing they signal
    // while they are taken down may reach the handlers.
    QObject::disconnect(model(), nullptr, this, nullptr);
    QObject::disconnect(selectionModel(), nullptr, this, nullptr);
    QObject::disconnect(header(), nullptr, this, nullptr);
}

int ListControl::InsertColumn(int index, const QString& title, int width) {
    if (!ShowsOwnRows()) {
        return -1;
    }
    const int column = m_model->InsertColumn(index, title);
    if (column >= 0) {
        header()->resizeSection(column, std::max(width, 0));
    }
    return column;
}

bool ListControl::DeleteColumn(int index) {
    return ShowsOwnRows() && m_model->DeleteColumn(index);
}

int ListControl::GetColumnCount() const {
    return ShowsOwnRows() ? m_model->ColumnCount() : model()->columnCount();
}

QString ListControl::GetColumnTitle(int column) const {
    if (ShowsOwnRows()) {
        return m_model->ColumnTitle(column);
    }
    return model()->headerData(column, Qt::Horizontal).toString();
}

bool ListControl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    header()->resizeSection(column, std::max(width, 0));
    return true;
}

int ListControl::GetColumnWidth(int column) const {
    if (column < 0 || column >= GetColumnCount()) {
        return 0;
    }
    return header()->sectionSize(column);
}

int ListControl::InsertItem(int index, std::string_view text, int iconIndex, std::uint32_t key) {
    return ShowsOwnRows() ? m_model->InsertRow(index, text, iconIndex, key) : -1;
}

int ListControl::InsertItems(int index, std::vector<ListRow> rows) {
    return ShowsOwnRows() ? m_model->InsertRows(index, std::move(rows)) : -1;
}

bool ListControl::SetItemText(int row, int column, std::string_view bytes) {
    return ShowsOwnRows() && m_model->SetText(row, column, bytes);
}

std::string ListControl::GetItemText(int row, int column) const {
    if (ShowsOwnRows()) {
        return m_model->Text(row, column);
    }
    const QByteArray bytes = model()->index(row, column).data(ListBytesRole).toByteArray();
    return bytes.toStdString();
}

int ListControl::GetItemCount() const {
    return ShowsOwnRows() ? m_model->RowCount() : model()->rowCount();
}

bool ListControl::DeleteItem(int row) {
    return ShowsOwnRows() && m_model->DeleteRow(row);
}

void ListControl::DeleteAllItems() {
    if (ShowsOwnRows()) {
        m_model->DeleteAllRows();
    }
}

int ListControl::GetIconIndex(int row) const {
    if (ShowsOwnRows()) {
        return m_model->IconIndex(row);
    }
    const QVariant icon = RowIndex(row).data(ListIconRole);
    return icon.isValid() ? icon.toInt() : -1;
}

std::uint32_t ListControl::GetItemData(int row) const {
    return ShowsOwnRows() ? m_model->Key(row) : RowIndex(row).data(ListKeyRole).toUInt();
}

void ListControl::SetImageList(const QList<QIcon>& icons) {
    m_model->SetIcons(icons);
}

bool ListControl::SelectRow(int row, bool select) {
    QItemSelectionModel* selection = selectionModel();
    if (row == -1) {
        if (!select) {
            selection->clearSelection();
        } else if (!IsSingleSelection() && GetItemCount() > 0 && GetColumnCount() > 0) {
            selection->select(QItemSelection(RowIndex(0), RowIndex(GetItemCount() - 1)),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        return true;
    }
    const QModelIndex index = RowIndex(row);
    if (!index.isValid()) {
        return false;
    }
    if (!select) {
        selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    } else if (IsSingleSelection()) {
        selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

bool ListControl::FocusRow(int row, bool focus) {
    QItemSelectionModel* selection = selectionModel();
    if (row == -1) {
        if (!focus) {
            selection->clearCurrentIndex();
        }
        return true;
    }
    const QModelIndex index = RowIndex(row);
    if (!index.isValid()) {
        return false;
    }
    if (focus) {
        // Moving the focus mark does not scroll; EnsureVisible does that when asked.
        const bool autoScroll = hasAutoScroll();
        setAutoScroll(false);
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        setAutoScroll(autoScroll);
    } else if (selection->currentIndex().isValid() && selection->currentIndex().row() == row) {
        selection->clearCurrentIndex();
    }
    return true;
}

bool ListControl::SetItemState(int row, unsigned state, unsigned mask) {
    if (row < -1 || row >= GetItemCount()) {
        return false;
    }
    bool done = true;
    if ((mask & LVIS_SELECTED) != 0) {
        done = SelectRow(row, (state & LVIS_SELECTED) != 0) && done;
    }
    if ((mask & LVIS_FOCUSED) != 0) {
        done = FocusRow(row, (state & LVIS_FOCUSED) != 0) && done;
    }
    return done;
}

unsigned ListControl::GetItemState(int row, unsigned mask) const {
    const QModelIndex index = RowIndex(row);
    if (!index.isValid()) {
        return 0;
    }
    unsigned state = 0;
    if (selectionModel()->isSelected(index)) {
        state |= LVIS_SELECTED;
    }
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && current.row() == row) {
        state |= LVIS_FOCUSED;
    }
    return state & mask;
}

const std::vector<int>& ListControl::SelectedRows() const {
    if (m_selectedStale) {
        m_selectedRows.clear();
        for (const QItemSelectionRange& range : selectionModel()->selection()) {
            if (range.left() > 0 || range.parent().isValid()) {
                continue;  // the selection of a row is that of its column 0
            }
            for (int row = range.top(); row <= range.bottom(); ++row) {
                m_selectedRows.push_back(row);
            }
        }
        std::sort(m_selectedRows.begin(), m_selectedRows.end());
        m_selectedRows.erase(std::unique(m_selectedRows.begin(), m_selectedRows.end()),
                             m_selectedRows.end());
        m_selectedStale = false;
    }
    return m_selectedRows;
}

int ListControl::GetNextItem(int start, unsigned flags) const {
    const int from = start < 0 ? 0 : std::min(start, GetItemCount() - 1) + 1;
    const QModelIndex current = selectionModel()->currentIndex();
    const int focused = current.isValid() ? current.row() : -1;
    if ((flags & LVNI_SELECTED) != 0) {
        const std::vector<int>& rows = SelectedRows();
        for (auto it = std::lower_bound(rows.begin(), rows.end(), from); it != rows.end(); ++it) {
            if ((flags & LVNI_FOCUSED) == 0 || *it == focused) {
                return *it;
            }
        }
        return -1;
    }
    if ((flags & LVNI_FOCUSED) != 0) {
        return focused >= from ? focused : -1;
    }
    return from < GetItemCount() ? from : -1;
}

std::vector<int> ListControl::GetSelectedRows() const {
    return SelectedRows();
}

int ListControl::GetSelectedCount() const {
    return static_cast<int>(SelectedRows().size());
}

void ListControl::SetSingleSelection(bool single) {
    setSelectionMode(single ? QAbstractItemView::SingleSelection
                            : QAbstractItemView::ExtendedSelection);
}

bool ListControl::IsSingleSelection() const {
    return selectionMode() == QAbstractItemView::SingleSelection;
}

void ListControl::SetFullRowSelect(bool fullRow) {
    m_fullRowSelect = fullRow;
    setAllColumnsShowFocus(fullRow);
    viewport()->update();
}

bool ListControl::EnsureVisible(int row) {
    const QModelIndex index = RowIndex(row);
    if (!index.isValid()) {
        return false;
    }
    scrollTo(index, QAbstractItemView::EnsureVisible);
    return true;
}

void ListControl::SortItems(const std::function<int(std::uint32_t, std::uint32_t)>& compare) {
    if (ShowsOwnRows()) {
        m_model->SortRows(compare);
    }
}

bool ListControl::ReorderItems(const std::vector<std::uint32_t>& order) {
    return ShowsOwnRows() && m_model->ReorderRows(order);
}

int ListControl::FindItemByKey(std::uint32_t key) const {
    if (ShowsOwnRows()) {
        return m_model->FindRowByKey(key);
    }
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetItemData(row) == key) {
            return row;
        }
    }
    return -1;
}

int ListControl::FindItemString(std::string_view text, int start) const {
    if (ShowsOwnRows()) {
        return m_model->FindRowByText(text, start);
    }
    const int from = start < 0 ? 0 : std::min(start, GetItemCount() - 1) + 1;
    for (int row = from; row < GetItemCount(); ++row) {
        if (platform::SameNameIgnoringCase(GetItemText(row, 0), text, platform::CodePage())) {
            return row;
        }
    }
    return -1;
}

int ListControl::GetRowHeight() const {
    return m_rowHeight;
}

int ListControl::GetCountPerPage() const {
    return m_rowHeight > 0 ? viewport()->height() / m_rowHeight : 0;
}

bool ListControl::HasVerticalScrollBar() const {
    return GetItemCount() > GetCountPerPage();
}

int ListControl::GetVerticalScrollMax() const {
    return HasVerticalScrollBar() ? GetItemCount() - 1 : 0;
}

void ListControl::SetListFont(const QFont& font) {
    setFont(font);  // reaches the column titles too; the row height follows in changeEvent
}

void ListControl::UpdateRowHeight() {
    m_rowHeight = std::max(QFontMetrics(font()).height(), kIconSize) + kRowPadding;
    m_model->SetRowHeight(m_rowHeight);
    scheduleDelayedItemsLayout();
}

void ListControl::SetOnHeaderClick(std::function<void(int column)> handler) {
    m_onHeaderClick = std::move(handler);
}

void ListControl::SetOnDoubleClick(std::function<void(int row)> handler) {
    m_onDoubleClick = std::move(handler);
}

void ListControl::SetOnSelectionChanged(std::function<void()> handler) {
    m_onSelectionChanged = std::move(handler);
}

void ListControl::SetKeyPressHook(std::function<bool(QKeyEvent& event)> hook) {
    m_keyPressHook = std::move(hook);
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    const int row = at.isValid() ? at.row() : -1;
    QTreeView::mouseDoubleClickEvent(event);
    if (m_onDoubleClick) {
        m_onDoubleClick(row);
    }
}

void ListControl::keyPressEvent(QKeyEvent* event) {
    if (m_keyPressHook && m_keyPressHook(*event)) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && m_onEnter && currentIndex().isValid()) {
        event->accept();
        m_onEnter(currentIndex().row());
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ListControl::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateRowHeight();
    }
}

void ListControl::SetOnEnter(std::function<void(int row)> handler) {
    m_onEnter = std::move(handler);
}

void ListControl::SetOnColumnResizedByUser(std::function<void(int column, int width)> handler) {
    m_onColumnResizedByUser = std::move(handler);
}

void ListControl::SetSortIndicator(int column, bool descending) {
    QHeaderView* titles = header();
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool ListControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header()->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                m_titlesPressed = true;
                break;
            case QEvent::MouseButtonRelease:
            case QEvent::Hide:
                m_titlesPressed = false;
                break;
            default:
                break;
        }
    }
    return QTreeView::eventFilter(watched, event);
}

}  // namespace framework
