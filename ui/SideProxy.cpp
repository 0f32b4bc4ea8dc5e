#include "ui/SideProxy.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace ui {

SideProxy::SideProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // The view sorts when it changes the records, as the list always has: a changed cell moves
    // no row by itself.
    setDynamicSortFilter(false);
}

void SideProxy::setSourceModel(QAbstractItemModel* source) {
    if (sourceModel() != nullptr) {
        disconnect(sourceModel(), nullptr, this, nullptr);
    }
    QSortFilterProxyModel::setSourceModel(source);
    m_place.assign(source != nullptr ? static_cast<std::size_t>(source->rowCount()) : 0, -1);
    if (source == nullptr) {
        return;
    }
    connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                m_place.insert(m_place.begin() + first, static_cast<std::size_t>(last - first + 1),
                               -1);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                m_place.erase(m_place.begin() + first, m_place.begin() + last + 1);
            });
    connect(source, &QAbstractItemModel::modelReset, this,
            [this] { m_place.assign(static_cast<std::size_t>(sourceModel()->rowCount()), -1); });
}

std::vector<int> SideProxy::SortedSourceRows() const {
    const int count = static_cast<int>(m_place.size());
    std::vector<int> order;
    order.reserve(m_place.size());
    for (int row = count - 1; row >= 0; --row) {
        if (m_place[static_cast<std::size_t>(row)] < 0) {
            order.push_back(row);
        }
    }
    const auto placed = static_cast<std::ptrdiff_t>(order.size());
    for (int row = 0; row < count; ++row) {
        if (m_place[static_cast<std::size_t>(row)] >= 0) {
            order.push_back(row);
        }
    }
    std::sort(order.begin() + placed, order.end(), [this](int a, int b) {
        return m_place[static_cast<std::size_t>(a)] < m_place[static_cast<std::size_t>(b)];
    });
    return order;
}

void SideProxy::SortRows(const std::function<int(int, int)>& compare, bool descending) {
    std::vector<int> order = SortedSourceRows();
    const int sign = descending ? -1 : 1;
    std::stable_sort(order.begin(), order.end(),
                     [&compare, sign](int a, int b) { return sign * compare(a, b) < 0; });
    for (std::size_t place = 0; place < order.size(); ++place) {
        m_place[static_cast<std::size_t>(order[place])] = static_cast<int>(place);
    }
    // Ascending by place: the direction is in the places already.
    sort(0, Qt::AscendingOrder);
}

bool SideProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return PlaceOf(left.row()) < PlaceOf(right.row());
}

int SideProxy::PlaceOf(int sourceRow) const {
    // Qt may sort while the source tells of a reset, before the places follow it.
    return sourceRow >= 0 && static_cast<std::size_t>(sourceRow) < m_place.size()
               ? m_place[static_cast<std::size_t>(sourceRow)]
               : -1;
}

void SideProxy::SetFilter(std::function<bool(int sourceRow)> accepts) {
    m_accepts = std::move(accepts);
    m_pinned.clear();
    invalidateRowsFilter();
    sort(0, Qt::AscendingOrder);
}

void SideProxy::Pin(int sourceRow) {
    if (sourceModel() == nullptr || sourceRow < 0 || sourceRow >= sourceModel()->rowCount()) {
        return;
    }
    m_pinned.emplace_back(sourceModel()->index(sourceRow, 0));
    if (ShownRow(sourceRow) < 0) {
        invalidateRowsFilter();
        sort(0, Qt::AscendingOrder);
    }
}

bool SideProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid() || !m_accepts) {
        return true;
    }
    for (const QPersistentModelIndex& pinned : m_pinned) {
        if (pinned.isValid() && pinned.row() == sourceRow) {
            return true;
        }
    }
    return m_accepts(sourceRow);
}

int SideProxy::SourceRow(int shownRow) const {
    const QModelIndex source = mapToSource(index(shownRow, 0));
    return source.isValid() ? source.row() : -1;
}

int SideProxy::ShownRow(int sourceRow) const {
    if (sourceModel() == nullptr) {
        return -1;
    }
    const QModelIndex shown = mapFromSource(sourceModel()->index(sourceRow, 0));
    return shown.isValid() ? shown.row() : -1;
}

}  // namespace ui
