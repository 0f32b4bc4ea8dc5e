#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>

#include "framework/ListKeyIndex.h"
#include "framework/ListRow.h"

// The rows of a report-view list: per row the texts of its columns as bytes of the process code
// page, an icon index and a 32-bit key. The bytes are what the program stores and reads back;
// they are decoded only for display, so bytes that do not decode still come back unchanged.
namespace framework {

class ListModel : public QAbstractTableModel {
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    // Columns. An index past the end appends; the index used is returned, -1 on failure.
    int InsertColumn(int index, const QString& title);
    bool DeleteColumn(int index);
    int ColumnCount() const { return static_cast<int>(m_titles.size()); }
    QString ColumnTitle(int column) const;

    // Rows. An index past the end appends; a negative one fails (-1).
    int InsertRow(int index, std::string_view text, int iconIndex, std::uint32_t key);
    // The rows as one block before `index`, in their order, at the cost of one insertion: what
    // InsertRow and SetText row by row would make. Returns the index of the first, -1 on failure.
    int InsertRows(int index, std::vector<ListRow> rows);
    // False when the row or the column does not exist.
    bool SetText(int row, int column, std::string_view bytes);
    // The stored bytes; empty for a cell that does not exist. The reference holds until the rows
    // change.
    const std::string& Text(int row, int column) const;
    int RowCount() const { return static_cast<int>(m_rowKeys.size()); }
    bool DeleteRow(int row);
    void DeleteAllRows();
    int IconIndex(int row) const;
    std::uint32_t Key(int row) const;

    // The first row with the key, or -1.
    int FindRowByKey(std::uint32_t key) const;
    // The first row after `start` whose column-0 text equals `text` ignoring letter case
    // (multibyte-aware, in the process code page), or -1.
    int FindRowByText(std::string_view text, int start) const;

    // Stable order by the callback's answer for two row keys (< 0: the first belongs before).
    // The callback may look rows up by key and read their texts; it must not change the list.
    // Views and selections keep their rows.
    void SortRows(const std::function<int(std::uint32_t, std::uint32_t)>& compare);
    // Puts the rows in a new order: order[i] is the row that comes to stand at i. Views and
    // selections keep their rows. False, with nothing changed, unless `order` names every row
    // exactly once.
    bool ReorderRows(const std::vector<std::uint32_t>& order);

    void SetIcons(const QList<QIcon>& icons);
    // Every row is this high; 0 leaves it to the view.
    void SetRowHeight(int pixels);

    // QAbstractItemModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
    void RebuildKeyIndex() const;

    std::vector<QString> m_titles;
    // Texts by column, then by row, so that a sort on one column reads one array. Column 0, the
    // rows' own texts, is there even while the list has no columns.
    std::vector<std::vector<std::string>> m_texts = std::vector<std::vector<std::string>>(1);
    std::vector<std::uint32_t> m_rowKeys;
    std::vector<int> m_iconIndexes;
    QList<QIcon> m_icons;
    int m_rowHeight = 0;
    bool m_sorting = false;  // rows stand still while the sort callback reads them

    // Kept up to date on appends, rebuilt on the first lookup after any other change.
    mutable ListKeyIndex m_keys;
    mutable bool m_keysStale = false;
};

}  // namespace framework
