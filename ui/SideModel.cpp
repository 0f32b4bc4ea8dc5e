#include "ui/SideModel.h"

#include <utility>

#include <QIcon>

#include "platform/CodePageText.h"
#include "ui/RowIcons.h"
#include "ui/RowTexts.h"

namespace ui {

SideModel::SideModel(const SideDescription& side, bool japanese, std::uint32_t codePage,
                     QObject* parent)
    : QAbstractTableModel(parent), m_side(&side), m_japanese(japanese), m_codePage(codePage) {}

void SideModel::SetSide(const SideDescription& side) {
    beginResetModel();
    m_side = &side;
    m_records.clear();
    m_titles.clear();
    endResetModel();
}

void SideModel::ResetRecords(std::vector<SideRecord> records) {
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

int SideModel::AddRecord(SideRecord record) {
    const int row = static_cast<int>(m_records.size());
    beginInsertRows(QModelIndex(), row, row);
    m_records.push_back(std::move(record));
    endInsertRows();
    return row;
}

void SideModel::ReplaceRecord(int row, SideRecord record) {
    m_records.at(static_cast<std::size_t>(row)) = std::move(record);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void SideModel::RemoveRecord(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_records.erase(m_records.begin() + row);
    endRemoveRows();
}

bool SideModel::IsGroup(int row) const {
    return Record(row).entry.kind == m_side->group.record;
}

std::string SideModel::FieldText(const SideRecord& record, Field field) const {
    const book::AddressEntry& entry = record.entry;
    // A PC group has neither address nor folder of its own.
    const bool blank = !m_side->HasAddress(entry.kind);
    switch (field) {
        case Field::Name:
            return m_japanese ? PairedNameText(entry.name, entry.name2) : entry.name;
        case Field::Number:
            return ThreeDigits(entry.regNo);
        case Field::Address:
            return blank ? std::string() : entry.address;
        case Field::Folder:
            return blank ? std::string() : ThreeDigits(entry.folderNo);
        case Field::Comment:
            return entry.comment;
    }
    return {};
}

void SideModel::SetColumnTitles(const QStringList& titles) {
    m_titles = titles;
    if (columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

int SideModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int SideModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_side->columns.size());
}

int SideModel::ImageOf(const SideRecord& record) const {
    return record.entry.kind == m_side->group.record ? m_side->group.image : m_side->address.image;
}

QVariant SideModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const SideRecord& record = Record(index.row());
    const Field field = m_side->columns[static_cast<std::size_t>(index.column())].field;
    switch (role) {
        case Qt::DisplayRole:
            return platform::DecodeForDisplay(FieldText(record, field), m_codePage);
        case BytesRole: {
            const std::string bytes = FieldText(record, field);
            return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(RowIcon(ImageOf(record))) : QVariant();
        case ImageRole:
            return ImageOf(record);
        case KeyRole:
            return static_cast<uint>(index.row());
        case KindRole:
            return static_cast<int>(record.entry.kind);
        default:
            return {};
    }
}

QVariant SideModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return section < m_titles.size() ? m_titles[section] : QString();
}

}  // namespace ui
