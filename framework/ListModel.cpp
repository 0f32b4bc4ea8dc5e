#include "framework/ListModel.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include <QSize>

#include "framework/ControlText.h"
#include "framework/ListSort.h"
#include "platform/MultiByte.h"
#include "platform/NameFolding.h"
#include "platform/ProcessLocale.h"

namespace framework {
namespace {

const std::string kNoText;

// items[i] becomes the item that stood at order[i].
template <typename T>
void Permute(std::vector<T>& items, const std::vector<std::uint32_t>& order) {
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const std::uint32_t from : order) {
        sorted.push_back(std::move(items[from]));
    }
    items = std::move(sorted);
}

const QVariant kLeftAligned(static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));

}  // namespace

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

ListModel::~ListModel() = default;

int ListModel::InsertColumn(int index, const QString& title) {
    if (index < 0 || m_sorting) {
        return -1;
    }
    index = std::min(index, ColumnCount());
    beginInsertColumns(QModelIndex(), index, index);
    // The first column shows the texts the rows already have.
    if (ColumnCount() > 0) {
        m_texts.insert(m_texts.begin() + index, std::vector<std::string>(m_rowKeys.size()));
    }
    m_titles.insert(m_titles.begin() + index, title);
    endInsertColumns();
    return index;
}

bool ListModel::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount() || m_sorting) {
        return false;
    }
    beginRemoveColumns(QModelIndex(), index, index);
    m_titles.erase(m_titles.begin() + index);
    // Once the last column is gone its texts stay as the rows' own texts.
    if (m_texts.size() > 1) {
        m_texts.erase(m_texts.begin() + index);
    }
    endRemoveColumns();
    return true;
}

QString ListModel::ColumnTitle(int column) const {
    return column >= 0 && column < ColumnCount() ? m_titles[static_cast<std::size_t>(column)]
                                                 : QString();
}

int ListModel::InsertRow(int index, std::string_view text, int iconIndex, std::uint32_t key) {
    if (index < 0 || m_sorting) {
        return -1;
    }
    index = std::min(index, RowCount());
    const bool appended = index == RowCount();
    beginInsertRows(QModelIndex(), index, index);
    for (std::size_t column = 0; column < m_texts.size(); ++column) {
        std::vector<std::string>& texts = m_texts[column];
        texts.insert(texts.begin() + index, column == 0 ? std::string(text) : std::string());
    }
    m_rowKeys.insert(m_rowKeys.begin() + index, key);
    m_iconIndexes.insert(m_iconIndexes.begin() + index, iconIndex);
    if (appended && !m_keysStale) {
        m_keys.Add(key, index);
    } else {
        m_keysStale = true;  // every later row moved down by one
    }
    endInsertRows();
    return index;
}

int ListModel::InsertRows(int index, std::vector<ListRow> rows) {
    if (index < 0 || m_sorting) {
        return -1;
    }
    index = std::min(index, RowCount());
    if (rows.empty()) {
        return index;
    }
    const bool appended = index == RowCount();
    const auto at = static_cast<std::ptrdiff_t>(index);
    const auto count = static_cast<int>(rows.size());
    beginInsertRows(QModelIndex(), index, index + count - 1);
    for (std::size_t column = 0; column < m_texts.size(); ++column) {
        std::vector<std::string>& texts = m_texts[column];
        const auto first = texts.insert(texts.begin() + at, rows.size(), std::string());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (column < rows[i].texts.size()) {
                first[static_cast<std::ptrdiff_t>(i)] = std::move(rows[i].texts[column]);
            }
        }
    }
    std::vector<std::uint32_t> keys;
    std::vector<int> icons;
    keys.reserve(rows.size());
    icons.reserve(rows.size());
    for (const ListRow& row : rows) {
        keys.push_back(row.key);
        icons.push_back(row.iconIndex);
    }
    m_rowKeys.insert(m_rowKeys.begin() + at, keys.begin(), keys.end());
    m_iconIndexes.insert(m_iconIndexes.begin() + at, icons.begin(), icons.end());
    if (appended && !m_keysStale) {
        for (int i = 0; i < count; ++i) {
            m_keys.Add(keys[static_cast<std::size_t>(i)], index + i);
        }
    } else {
        m_keysStale = true;  // the rows after the block moved down
    }
    endInsertRows();
    return index;
}

bool ListModel::SetText(int row, int column, std::string_view bytes) {
    if (!HasRow(row) || column < 0 || static_cast<std::size_t>(column) >= m_texts.size() ||
        m_sorting) {
        return false;
    }
    m_texts[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].assign(bytes);
    if (column < ColumnCount()) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
    return true;
}

const std::string& ListModel::Text(int row, int column) const {
    if (!HasRow(row) || column < 0 || static_cast<std::size_t>(column) >= m_texts.size()) {
        return kNoText;
    }
    return m_texts[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

bool ListModel::DeleteRow(int row) {
    if (!HasRow(row) || m_sorting) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    for (std::vector<std::string>& texts : m_texts) {
        texts.erase(texts.begin() + row);
    }
    m_rowKeys.erase(m_rowKeys.begin() + row);
    m_iconIndexes.erase(m_iconIndexes.begin() + row);
    m_keysStale = true;
    endRemoveRows();
    return true;
}

void ListModel::DeleteAllRows() {
    if (m_sorting) {
        return;
    }
    beginResetModel();
    for (std::vector<std::string>& texts : m_texts) {
        texts.clear();
    }
    m_rowKeys.clear();
    m_iconIndexes.clear();
    m_keys.Reset(0);
    m_keysStale = false;
    endResetModel();
}

int ListModel::IconIndex(int row) const {
    return HasRow(row) ? m_iconIndexes[static_cast<std::size_t>(row)] : -1;
}

std::uint32_t ListModel::Key(int row) const {
    return HasRow(row) ? m_rowKeys[static_cast<std::size_t>(row)] : 0;
}

void ListModel::RebuildKeyIndex() const {
    m_keys.Reset(m_rowKeys.size());
    for (std::size_t row = 0; row < m_rowKeys.size(); ++row) {
        m_keys.Add(m_rowKeys[row], static_cast<int>(row));
    }
    m_keysStale = false;
}

int ListModel::FindRowByKey(std::uint32_t key) const {
    if (m_keysStale) {
        RebuildKeyIndex();
    }
    return m_keys.Find(key);
}

int ListModel::FindRowByText(std::string_view text, int start) const {
    const int from = start < 0 ? 0 : std::min(start, RowCount() - 1) + 1;
    for (int row = from; row < RowCount(); ++row) {
        if (platform::SameNameIgnoringCase(Text(row, 0), text, platform::CodePage())) {
            return row;
        }
    }
    return -1;
}

void ListModel::SortRows(const std::function<int(std::uint32_t, std::uint32_t)>& compare) {
    const std::size_t count = m_rowKeys.size();
    if (count < 2 || !compare || m_sorting) {
        return;
    }
    if (m_keysStale) {
        RebuildKeyIndex();
    }
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    m_sorting = true;
    try {
        StableSortPositions(order, [&](std::uint32_t a, std::uint32_t b) {
            return compare(m_rowKeys[a], m_rowKeys[b]) < 0;
        });
    } catch (...) {
        m_sorting = false;  // the rows are untouched
        throw;
    }
    m_sorting = false;
    ReorderRows(order);
}

bool ListModel::ReorderRows(const std::vector<std::uint32_t>& order) {
    const std::size_t count = m_rowKeys.size();
    if (order.size() != count || m_sorting) {
        return false;
    }
    // Every row exactly once, or the rows would be lost or doubled.
    std::vector<bool> seen(count);
    for (const std::uint32_t from : order) {
        if (from >= count || seen[from]) {
            return false;
        }
        seen[from] = true;
    }

    bool moved = false;
    for (std::size_t i = 0; i < count && !moved; ++i) {
        moved = order[i] != i;
    }
    if (!moved) {
        return true;  // a re-sort of a list in order: the views need not lay out again
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (std::vector<std::string>& texts : m_texts) {
        Permute(texts, order);
    }
    Permute(m_rowKeys, order);
    Permute(m_iconIndexes, order);
    m_keysStale = true;

    // Selections, the focus and the views' own marks follow their rows.
    std::vector<int> newRow(count);
    for (std::size_t i = 0; i < count; ++i) {
        newRow[order[i]] = static_cast<int>(i);
    }
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        to.append(old.isValid() ? index(newRow[static_cast<std::size_t>(old.row())], old.column())
                                : old);
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

void ListModel::SetIcons(const QList<QIcon>& icons) {
    const auto sameIcon = [](const QIcon& a, const QIcon& b) {
        return a.cacheKey() == b.cacheKey();
    };
    if (std::equal(icons.begin(), icons.end(), m_icons.begin(), m_icons.end(), sameIcon)) {
        return;  // the owner may hand the same list on every insertion
    }
    m_icons = icons;
    if (RowCount() > 0 && ColumnCount() > 0) {
        emit dataChanged(index(0, 0), index(RowCount() - 1, 0), {Qt::DecorationRole});
    }
}

void ListModel::SetRowHeight(int pixels) {
    m_rowHeight = std::max(pixels, 0);
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !HasRow(index.row())) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return BytesToControlText(Text(index.row(), index.column()), platform::CodePage());
        case Qt::DecorationRole: {
            const int icon = IconIndex(index.row());
            if (index.column() == 0 && icon >= 0 && icon < m_icons.size()) {
                return m_icons[icon];
            }
            return {};
        }
        case Qt::TextAlignmentRole:
            return kLeftAligned;
        case Qt::SizeHintRole:
            return m_rowHeight > 0 ? QVariant(QSize(0, m_rowHeight)) : QVariant();
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return ColumnTitle(section);
    }
    if (role == Qt::TextAlignmentRole) {
        return kLeftAligned;
    }
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace framework
