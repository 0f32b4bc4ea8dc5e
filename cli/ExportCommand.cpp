// One side of a book as a CSV file that the editor's CSV import reads back with its default
// mapping. The import knows no quoting, so a field with a comma cannot be written at all. With
// --utf8 the file starts with the UTF-8 byte-order mark.

#include <optional>
#include <ostream>

#include "book/BookText.h"
#include "cli/BookFiles.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "cli/OutputFile.h"
#include "platform/CodePageText.h"
#include "platform/TextEncoding.h"

namespace cli {
namespace {

struct ExportField {
    const char* title;
    std::string_view book::EntryView::*text;
};

bool WriteOut(const std::string& target, const std::string& bytes, std::string& error) {
    return WriteOutputFile(target, bytes, error);
}

}  // namespace

int RunExport(const CommandContext& context, const std::vector<std::string>& args) {
    // --utf8 is a switch; the parser takes options with values only.
    std::vector<std::string> rest;
    bool utf8 = false;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        optionsEnded = optionsEnded || arg == "--";
        if (!optionsEnded && arg == "--utf8") {
            utf8 = true;
        } else {
            rest.push_back(arg);
        }
    }
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(rest, {"--side", "--out"}, parsed, error)) {
        return context.UsageError("export: " + error);
    }
    if (parsed.positional.size() != 1) {
        return context.UsageError("export needs exactly one FILE");
    }
    const std::optional<std::string> side = parsed.Option("--side");
    if (!side || (*side != "mail" && *side != "pc")) {
        return context.UsageError("export: --side is mail or pc");
    }
    const std::string& path = parsed.positional.front();
    if (!IsReadableInput(path)) {
        return context.UsageError(CannotReadText(path));
    }
    const std::optional<std::string> out = parsed.Option("--out");
    if (out && IsSameFile(path, *out)) {
        return context.UsageError("export: --out names the input file");
    }
    const bool mail = *side == "mail";
    const bool japanese = context.options.languageId == 1041;

    book::BookText book;
    ReadBookText(path, mail ? book::Side::Mail : book::Side::Pc,
                 book::EditionOf(context.options.languageId), book);

    // The import's default mapping: name, (second name,) address; the comment and the PC's
    // folder follow for the operator to map.
    std::vector<ExportField> fields = {{"Name", &book::EntryView::name}};
    if (japanese) {
        fields.push_back({"Name2", &book::EntryView::name2});
    }
    fields.push_back({mail ? "Mail" : "Address", &book::EntryView::address});
    fields.push_back({"Comment", &book::EntryView::comment});

    // The mark tells every reader, the import first, that the bytes are UTF-8: half-width katakana
    // in the code page can be valid UTF-8 too.
    std::string text(utf8 ? platform::kUtf8ByteOrderMark : std::string_view());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += (i == 0 ? "" : ",") + std::string(fields[i].title);
    }
    text += mail ? "\r\n" : ",Folder\r\n";
    const std::uint16_t kind = mail ? book::MailAddress : book::PcAddress;
    for (const book::EntryView& entry : book.Entries()) {
        if (entry.kind != kind) {
            continue;  // groups are left out
        }
        const std::string which = "entry " + std::to_string(entry.regNo);
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string value(entry.*(fields[i].text));
            if (value.find(',') != std::string::npos) {
                return context.Failure(which + ": its " + fields[i].title +
                                       " holds a comma, which a CSV file without quoting "
                                       "cannot carry; nothing was written");
            }
            if (utf8) {
                const std::optional<QString> decoded =
                    platform::DecodeCodePage(value, context.options.codePage);
                if (!decoded) {
                    return context.Failure(
                        which + ": its " + fields[i].title + " is not text of code page " +
                        std::to_string(context.options.codePage) + "; nothing was written");
                }
                value = ToUtf8(*decoded);
            }
            line += (i == 0 ? "" : ",") + value;
        }
        if (!mail) {
            line += "," + std::to_string(entry.folderNo);
        }
        text += line + "\r\n";
    }

    if (!out) {
        context.out << text;
        return kExitOk;
    }
    if (!WriteOut(*out, text, error)) {
        return context.Failure("cannot write \"" + *out + "\": " + error);
    }
    return kExitOk;
}

}  // namespace cli
