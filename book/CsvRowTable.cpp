#include "book/CsvRowTable.h"

#include <algorithm>
#include <cstring>

namespace book {

void CsvRowTable::Append(const CsvRow& row) {
    const std::string_view texts[4] = {row.name, row.address, row.comment, row.name2};
    std::size_t bytes = 0;
    for (const std::string_view text : texts) {
        bytes += text.size();
    }
    if (m_size % kPlacesPerBlock == 0) {
        // Left uninitialised: each place is written before it is read.
        m_places.push_back(std::unique_ptr<Place[]>(new Place[kPlacesPerBlock]));
    }
    Place& place = m_places.back()[m_size % kPlacesPerBlock];
    place.text = Keep(row, bytes);
    for (int i = 0; i < 4; ++i) {
        place.bytes[i] = static_cast<std::uint16_t>(texts[i].size());
    }
    place.checkLevel = row.checkLevel;
    ++m_size;
}

const char* CsvRowTable::Keep(const CsvRow& row, std::size_t bytes) {
    if (bytes == 0) {
        return nullptr;
    }
    if (kTextBlockBytes - m_textUsed < bytes) {
        // A row's texts never span two blocks; a row larger than a block gets a block of its own.
        m_texts.push_back(std::unique_ptr<char[]>(new char[std::max(bytes, kTextBlockBytes)]));
        m_textUsed = 0;
    }
    char* at = m_texts.back().get() + m_textUsed;
    char* out = at;
    for (const std::string_view text : {row.name, row.address, row.comment, row.name2}) {
        if (!text.empty()) {  // an empty view may hold no address at all
            std::memcpy(out, text.data(), text.size());
            out += text.size();
        }
    }
    m_textUsed += bytes;
    return at;
}

CsvRow CsvRowTable::Row(std::size_t index) const {
    const Place& place = m_places[index / kPlacesPerBlock][index % kPlacesPerBlock];
    CsvRow row;
    std::string_view* texts[4] = {&row.name, &row.address, &row.comment, &row.name2};
    const char* at = place.text;
    for (int i = 0; i < 4; ++i) {
        *texts[i] = std::string_view(at == nullptr ? "" : at, place.bytes[i]);
        at = at == nullptr ? nullptr : at + place.bytes[i];
    }
    row.checkLevel = place.checkLevel;
    return row;
}

void CsvRowTable::Clear() {
    m_places.clear();
    m_texts.clear();
    m_size = 0;
    m_textUsed = kTextBlockBytes;
}

CsvStatus ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                      const CsvColumns& columns, Edition edition, CsvRowTable& rows,
                      const CsvProgress& progress) {
    rows.Clear();
    return ReadCsvRows(
        path, options, columns, edition,
        [&rows](const CsvRow& row) {
            rows.Append(row);
            return true;
        },
        progress);
}

}  // namespace book
