#pragma once

#include <functional>
#include <vector>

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

    // The source row of a shown row, -1 for none; the shown row of a source row, -1 when hidden.
    int SourceRow(int shownRow) const;
    int ShownRow(int sourceRow) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int PlaceOf(int sourceRow) const;

    // Each source row's place in the last sort; -1 for a row added since.
    std::vector<int> m_place;
};

}  // namespace ui
