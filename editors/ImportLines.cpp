#include "editors/ImportLines.h"

#include <utility>

#include "book/CsvFile.h"
#include "framework/ControlText.h"
#include "framework/ListRoles.h"

ImportLines::ImportLines(bool japanese, std::uint32_t codePage, QObject* parent)
    : QAbstractTableModel(parent), m_japanese(japanese), m_codePage(codePage) {}

void ImportLines::Adopt(book::CsvRowTable table, const std::vector<std::uint32_t>& order) {
    beginResetModel();
    m_table = std::move(table);
    m_edited.clear();
    m_lines.clear();
    m_lines.reserve(order.size());
    for (const std::uint32_t place : order) {
        m_lines.push_back({place, KeyOfLine(place)});
    }
    endResetModel();
}

void ImportLines::Clear() {
    beginResetModel();
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_edited.clear();
    m_table.Clear();
    endResetModel();
}

std::string_view ImportLines::Text(int line, int column) const {
    if (!HasLine(line) || column < 0 || column >= columnCount()) {
        return {};
    }
    const Line& held = m_lines[static_cast<std::size_t>(line)];
    if ((held.source & kEdited) != 0) {
        return m_edited[held.source & ~kEdited][static_cast<std::size_t>(column)];
    }
    const book::CsvRow row = m_table.Row(held.source);
    // The second name has a column of its own in the Japanese edition only.
    const int field = !m_japanese && column >= 2 ? column + 1 : column;
    switch (field) {
        case 0:
            return book::FaultMark(row.checkLevel);
        case 1:
            return row.name;
        case 2:
            return row.name2;
        case 3:
            return row.address;
        case 4:
            return row.comment;
        default:
            return {};
    }
}

std::uint32_t ImportLines::Key(int line) const {
    return HasLine(line) ? m_lines[static_cast<std::size_t>(line)].key : 0;
}

void ImportLines::SetTexts(int line, const std::array<std::string, 5>& texts) {
    if (!HasLine(line)) {
        return;
    }
    Line& held = m_lines[static_cast<std::size_t>(line)];
    if ((held.source & kEdited) != 0) {
        m_edited[held.source & ~kEdited] = texts;
    } else {
        held.source = kEdited | static_cast<std::uint32_t>(m_edited.size());
        m_edited.push_back(texts);
    }
    emit dataChanged(index(line, 0), index(line, columnCount() - 1));
}

void ImportLines::RemoveLine(int line) {
    if (!HasLine(line)) {
        return;
    }
    beginRemoveRows(QModelIndex(), line, line);
    m_lines.erase(m_lines.begin() + line);
    endRemoveRows();
}

void ImportLines::Reorder(const std::vector<std::uint32_t>& order) {
    if (order.size() != m_lines.size()) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newPlace(m_lines.size());
    std::vector<Line> lines;
    lines.reserve(m_lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        lines.push_back(m_lines[order[i]]);
        newPlace[order[i]] = static_cast<int>(i);
    }
    m_lines = std::move(lines);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        after.append(index(newPlace[static_cast<std::size_t>(old.row())], old.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ImportLines::SetTitles(const QStringList& titles) {
    m_titles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ImportLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int ImportLines::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (m_japanese ? 5 : 4);
}

QVariant ImportLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.parent().isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return framework::BytesToControlText(Text(index.row(), index.column()), m_codePage);
        case framework::ListBytesRole: {
            const std::string_view text = Text(index.row(), index.column());
            return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        }
        case framework::ListIconRole:
            return -1;
        case framework::ListKeyRole:
            return Key(index.row());
        case Qt::TextAlignmentRole:
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant ImportLines::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return section < m_titles.size() ? m_titles[section] : QString();
    }
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}
