#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeView>

#include "framework/ListRow.h"

class QAbstractItemModel;
class QKeyEvent;

// The report-view list control: titled columns of fixed pixel widths, rows of code-page texts
// with an icon and a 32-bit key, selection and focus states, sorting by a callback on row keys.
// Row texts are bytes of the process code page (the book's data), decoded only for display;
// column titles are interface texts. The rows are the list's own, or another owner's table shown
// through ShowModel: then the list reads, selects and scrolls that table's rows as shown, and the
// owner alone changes them.
namespace framework {

class ListItemDelegate;
class ListModel;

// Item state bits (GetItemState, SetItemState) and search flags (GetNextItem).
constexpr unsigned LVIS_FOCUSED = 0x1;
constexpr unsigned LVIS_SELECTED = 0x2;
constexpr unsigned LVNI_ALL = 0x0;
constexpr unsigned LVNI_FOCUSED = 0x1;
constexpr unsigned LVNI_SELECTED = 0x2;

class ListControl : public QTreeView {
public:
    explicit ListControl(QWidget* parent = nullptr);
    ~ListControl() override;

    // Shows `table` (the roles of framework/ListRoles.h) instead of the own rows; nullptr shows
    // the own rows again. The table outlives its showing. While it is shown, the functions that
    // change rows or columns fail and change nothing; titles and rows are the table's.
    void ShowModel(QAbstractItemModel* table);
    bool ShowsOwnRows() const;

    // Columns, left-aligned. An index past the end appends; the index used is returned, -1 on
    // failure.
    int InsertColumn(int index, const QString& title, int width);
    bool DeleteColumn(int index);
    int GetColumnCount() const;
    QString GetColumnTitle(int column) const;
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;  // 0 for a column that does not exist

    // Rows. An index past the end appends; a negative one fails (-1).
    int InsertItem(int index, std::string_view text, int iconIndex, std::uint32_t key);
    // Many rows as one block before `index`, in their order: the same rows as InsertItem and
    // SetItemText one by one, in time linear in the rows. The index of the first, -1 on failure.
    int InsertItems(int index, std::vector<ListRow> rows);
    bool SetItemText(int row, int column, std::string_view bytes);
    // The stored bytes, empty for a cell that does not exist.
    std::string GetItemText(int row, int column) const;
    int GetItemCount() const;
    bool DeleteItem(int row);
    void DeleteAllItems();
    int GetIconIndex(int row) const;           // -1 for a row that does not exist
    std::uint32_t GetItemData(int row) const;  // the row's key; 0 for a row that does not exist
    // 16 x 16 icons shown in column 0; a row's icon index is the position in this list.
    void SetImageList(const QList<QIcon>& icons);

    // States. Row -1 stands for every row: it clears the selection or the focus, and selects every
    // row with multiple selection only. With single selection, selecting a row deselects the
    // others; there is one focused row at most.
    bool SetItemState(int row, unsigned state, unsigned mask);
    unsigned GetItemState(int row, unsigned mask) const;
    // The first row after `start` (-1: from the top) with every state that `flags` names, or -1.
    int GetNextItem(int start, unsigned flags) const;
    std::vector<int> GetSelectedRows() const;  // ascending
    int GetSelectedCount() const;
    void SetSingleSelection(bool single);
    bool IsSingleSelection() const;
    // Off: the selection is shown on column 0 only.
    void SetFullRowSelect(bool fullRow);
    bool IsFullRowSelect() const { return m_fullRowSelect; }
    // Scrolls the row fully into view.
    bool EnsureVisible(int row);
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    // Stable sort by a comparison of two row keys (< 0: the first row belongs before the second).
    // The callback may find rows with FindItemByKey and read their texts, at O(1) a lookup; it
    // must not change the list. Selection and focus stay with their rows.
    void SortItems(const std::function<int(std::uint32_t, std::uint32_t)>& compare);
    // Puts the rows in a new order, for an owner that sorts them itself: order[i] is the row
    // that comes to stand at i. Selection and focus stay with their rows. False, with nothing
    // changed, unless `order` names every row exactly once.
    bool ReorderItems(const std::vector<std::uint32_t>& order);
    // The first row with the key, or -1.
    int FindItemByKey(std::uint32_t key) const;
    // The first row after `start` (-1: from the top) whose column-0 text is `text`, letter case
    // ignored, compared character by character in the process code page; -1 when none.
    int FindItemString(std::string_view text, int start = -1) const;

    // Layout facts, measured on the laid-out control (once it has been shown). Rows that fit fully
    // in the viewport, counted whether or not there are that many rows.
    int GetCountPerPage() const;
    // The upper end of the vertical scroll range in rows: rows - 1 when they do not all fit, else
    // 0.
    int GetVerticalScrollMax() const;
    bool HasVerticalScrollBar() const;
    int GetWindowWidth() const { return width(); }
    int GetRowHeight() const;

    // The font of rows and column titles; the row height follows it.
    void SetListFont(const QFont& font);

    // Notifications. The row of a double click is -1 off the rows. A key press hook that returns
    // true takes the key; otherwise the list handles it.
    void SetOnHeaderClick(std::function<void(int column)> handler);
    void SetOnDoubleClick(std::function<void(int row)> handler);
    void SetOnSelectionChanged(std::function<void()> handler);
    void SetKeyPressHook(std::function<bool(QKeyEvent& event)> hook);
    // Enter or Return on the list while it has a current row (a row as shown). Without a handler
    // the key goes on to the window, where a dialog's default button takes it.
    void SetOnEnter(std::function<void(int row)> handler);
    // A column width the operator set on a title's edge (dragged, or double-clicked to fit), and
    // never one the program set.
    void SetOnColumnResizedByUser(std::function<void(int column, int width)> handler);

    // Shows in the column's title that the rows stand in this order. The list never sorts by a
    // click itself; its owner sorts and then says so here.
    void SetSortIndicator(int column, bool descending);

    const ListModel& Model() const { return *m_model; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateRowHeight();
    void WatchShownModel();
    QModelIndex RowIndex(int row) const;
    const std::vector<int>& SelectedRows() const;
    bool SelectRow(int row, bool select);
    bool FocusRow(int row, bool focus);

    ListModel* m_model;
    ListItemDelegate* m_delegate;
    bool m_fullRowSelect = false;
    int m_rowHeight = 0;

    // Rows ascending, rebuilt on the first query after the selection or the rows changed.
    mutable std::vector<int> m_selectedRows;
    mutable bool m_selectedStale = true;

    std::function<void(int)> m_onHeaderClick;
    std::function<void(int)> m_onDoubleClick;
    std::function<void()> m_onSelectionChanged;
    std::function<bool(QKeyEvent&)> m_keyPressHook;
    std::function<void(int)> m_onEnter;
    std::function<void(int, int)> m_onColumnResizedByUser;
    // A mouse button is down on the titles: a width that changes now is the operator's.
    bool m_titlesPressed = false;
};

}  // namespace framework
