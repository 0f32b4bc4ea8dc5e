#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/CsvFile.h"

// The rows of a CSV import held in little memory: their texts side by side in large blocks, each
// row four places and its score. A million rows take little more than the texts they hold, and
// growing never copies what is already held.
namespace book {

class CsvRowTable {
public:
    void Append(const CsvRow& row);
    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    // Views into the table, valid while it lives.
    CsvRow Row(std::size_t index) const;
    AddressEntry Entry(std::size_t index) const { return Row(index).ToEntry(); }
    void Clear();

private:
    struct Place {
        const char* text;  // the four texts, one after the other
        std::uint16_t bytes[4];
        std::int32_t checkLevel;
    };
    static constexpr std::size_t kPlacesPerBlock = 16384;
    static constexpr std::size_t kTextBlockBytes = 1 << 20;

    const char* Keep(const CsvRow& row, std::size_t bytes);

    std::vector<std::unique_ptr<Place[]>> m_places;
    std::vector<std::unique_ptr<char[]>> m_texts;
    std::size_t m_size = 0;
    std::size_t m_textUsed = kTextBlockBytes;  // of the last text block
};

// The kept rows into `rows`, which is emptied first.
CsvStatus ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                      const CsvColumns& columns, Edition edition, CsvRowTable& rows,
                      const CsvProgress& progress = {});

}  // namespace book
