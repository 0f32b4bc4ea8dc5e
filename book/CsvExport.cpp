#include "book/CsvExport.h"

#include <vector>

#include "platform/CodePageText.h"
#include "platform/TextEncoding.h"

namespace book {
namespace {

struct ExportField {
    const char* title;
    std::string AddressEntry::*text;
};

}  // namespace

CsvExportResult FormatCsvExport(std::span<const AddressEntry> entries, Side side, Edition edition,
                                std::uint32_t codePage, bool utf8) {
    const bool mail = side == Side::Mail;
    // The import's default mapping: name, (second name,) address; the comment and the PC's
    // folder follow for the operator to map.
    std::vector<ExportField> fields = {{"Name", &AddressEntry::name}};
    if (edition == Edition::Japanese) {
        fields.push_back({"Name2", &AddressEntry::name2});
    }
    fields.push_back({mail ? "Mail" : "Address", &AddressEntry::address});
    fields.push_back({"Comment", &AddressEntry::comment});

    CsvExportResult result;
    std::string text(utf8 ? platform::kUtf8ByteOrderMark : std::string_view());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += (i == 0 ? "" : ",") + std::string(fields[i].title);
    }
    text += mail ? "\r\n" : ",Folder\r\n";
    const std::uint16_t kind = mail ? MailAddress : PcAddress;
    for (const AddressEntry& entry : entries) {
        if (entry.kind != kind) {
            continue;  // groups are left out
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string value = entry.*(fields[i].text);
            CsvExportFault fault = CsvExportFault::None;
            if (value.find(',') != std::string::npos) {
                fault = CsvExportFault::Comma;
            } else if (utf8) {
                const std::optional<QString> decoded = platform::DecodeCodePage(value, codePage);
                if (decoded) {
                    const QByteArray bytes = decoded->toUtf8();
                    value.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                } else {
                    fault = CsvExportFault::NotCodePage;
                }
            }
            if (fault != CsvExportFault::None) {
                result.fault = fault;
                result.regNo = entry.regNo;
                result.field = fields[i].title;
                return result;
            }
            text += i == 0 ? "" : ",";
            if (!value.empty() && value.front() == '"') {
                // The import reads a field that opens with a quote as quoted: quoted, it comes
                // back as it went.
                text += '"';
                for (const char c : value) {
                    text += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
                }
                text += '"';
            } else {
                text += value;
            }
        }
        if (!mail) {
            text += "," + std::to_string(entry.folderNo);
        }
        text += "\r\n";
    }
    result.text = std::move(text);
    return result;
}

}  // namespace book
