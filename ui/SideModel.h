#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "book/AddressEntry.h"
#include "framework/ListRoles.h"
#include "ui/SideDescription.h"

// The records of one side of the book, owned here and offered to Qt as a table whose columns are
// the side's description. A list shows them through a proxy, so sorting and filtering never move
// a record; a row of this model is a record's place in `Records()`.
namespace ui {

// A destination or a group of the side, its second name (Japanese edition) in the entry. A
// group's members and password stay in the document's group table, which the reader fills, the
// writer reads and the renaming of a destination keeps in step.
struct SideRecord {
    book::AddressEntry entry;

    bool operator==(const SideRecord&) const = default;
};

class SideModel : public QAbstractTableModel {
public:
    // The list's roles (framework/ListRoles.h): the cell's bytes, the row's icon (RowImage) and,
    // as the row's key, its place in Records().
    enum Role {
        BytesRole = framework::ListBytesRole,
        ImageRole = framework::ListIconRole,
        KeyRole = framework::ListKeyRole,
        // The record's kind (book::AddrKind).
        KindRole,
    };

    // `codePage` decodes the cells for display; `japanese` shows both names in the name column.
    SideModel(const SideDescription& side, bool japanese, std::uint32_t codePage,
              QObject* parent = nullptr);

    const SideDescription& Side() const { return *m_side; }
    // Another side's columns, with no records.
    void SetSide(const SideDescription& side);

    // Replaces every record at once: one reset for a whole load.
    void ResetRecords(std::vector<SideRecord> records);
    const std::vector<SideRecord>& Records() const { return m_records; }
    const SideRecord& Record(int row) const { return m_records.at(static_cast<std::size_t>(row)); }

    // Adds a record after the others and returns its row.
    int AddRecord(SideRecord record);
    void ReplaceRecord(int row, SideRecord record);
    void RemoveRecord(int row);

    // Whether the record of the row is a group of the side.
    bool IsGroup(int row) const;

    // The bytes a field shows for a record: the one conversion from records to cells.
    std::string FieldText(const SideRecord& record, Field field) const;
    std::string FieldText(int row, Field field) const { return FieldText(Record(row), field); }

    // The column titles, in the interface language, in column order.
    void SetColumnTitles(const QStringList& titles);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int ImageOf(const SideRecord& record) const;

    const SideDescription* m_side;
    bool m_japanese;
    std::uint32_t m_codePage;
    std::vector<SideRecord> m_records;
    QStringList m_titles;
};

}  // namespace ui
