#pragma once

#include <functional>
#include <vector>

#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>

// The list's order of a side's records. A sort is stable over the order the rows stood in, the
// rows added since the last sort first, the newest on top (as if each had been put at the top of
// the list); the records themselves never move.
namespace ui {

class SideProxy : public QSortFilterProxyModel {
public:
    explicit SideProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // Orders the records by `compare` of two source rows (< 0: the first before the second),
    // reversed when `descending`; equal ones keep their order.
    void SortRows(const std::function<int(int, int)>& compare, bool descending);
    // Every source row, the hidden ones too, in the order of the last sort.
    std::vector<int> SortedSourceRows() const;

    // Shows only the source rows `accepts` takes, and the rows pinned since the filter last
    // changed; none shows every row. The order stays the last sort's.
    void SetFilter(std::function<bool(int sourceRow)> accepts);
    bool IsFiltered() const { return static_cast<bool>(m_accepts); }
    // Keeps a row shown, whatever the filter says, until the filter changes: a record just made
    // or edited stays in sight.
    void Pin(int sourceRow);

    // The source row of a shown row, -1 for none; the shown row of a source row, -1 when hidden.
    int SourceRow(int shownRow) const;
    int ShownRow(int sourceRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int PlaceOf(int sourceRow) const;

    // Each source row's place in the last sort; -1 for a row added since.
    std::vector<int> m_place;
    std::function<bool(int)> m_accepts;
    std::vector<QPersistentModelIndex> m_pinned;
};

}  // namespace ui
