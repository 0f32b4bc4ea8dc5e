#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "book/CsvRowTable.h"

// The lines of the CSV import's confirmation, as its list shows them: the rows read stay in the
// reader's compact table, and each line only says which row it shows (or, once edited, which
// texts of its own), its mark and its key. A million lines take little more than the file.
// Columns: the mark, the name, in the Japanese edition the second name, the address, the comment.
class ImportLines : public QAbstractTableModel {
public:
    explicit ImportLines(bool japanese, std::uint32_t codePage, QObject* parent = nullptr);

    // The key of a line by its place in the file (0 the first): 1, 2, ... in file order; where the
    // next would be the largest 32-bit value, 0 again.
    static std::uint32_t KeyOfLine(std::size_t place) {
        return static_cast<std::uint32_t>((place + 1) % 0xFFFFFFFFu);
    }
    // The rows of the table in `order` (places in the table), each line keyed by its place.
    void Adopt(book::CsvRowTable table, const std::vector<std::uint32_t>& order);
    void Clear();

    int Count() const { return static_cast<int>(m_lines.size()); }
    // The bytes of a cell; empty for one that does not exist. Valid until the lines change.
    std::string_view Text(int line, int column) const;
    std::uint32_t Key(int line) const;
    // An edited line's texts, in column order from the mark.
    void SetTexts(int line, const std::array<std::string, 5>& texts);
    void RemoveLine(int line);
    // order[i] is the line that comes to stand at i; selections stay with their lines.
    void Reorder(const std::vector<std::uint32_t>& order);
    void SetTitles(const QStringList& titles);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    static constexpr std::uint32_t kEdited = 0x80000000u;
    struct Line {
        std::uint32_t source;  // a place in the table, or kEdited | an index into m_edited
        std::uint32_t key;
    };

    bool HasLine(int line) const { return line >= 0 && line < Count(); }

    bool m_japanese;
    std::uint32_t m_codePage;
    book::CsvRowTable m_table;
    std::vector<Line> m_lines;
    std::vector<std::array<std::string, 5>> m_edited;
    QStringList m_titles;
};
