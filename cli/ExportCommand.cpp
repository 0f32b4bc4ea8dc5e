// One side of a book as a CSV file that the editor's CSV import reads back with its default
// mapping, made as the editor's Export to CSV makes it (book/CsvExport.h). With --utf8 the file
// starts with the UTF-8 byte-order mark.

#include <optional>
#include <ostream>

#include "book/BookText.h"
#include "book/CsvExport.h"
#include "cli/BookFiles.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "cli/OutputFile.h"

namespace cli {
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
    const book::Side shown = *side == "mail" ? book::Side::Mail : book::Side::Pc;
    const book::Edition edition = book::EditionOf(context.options.languageId);
    book::BookText book;
    ReadBookText(path, shown, edition, book);
    // The formatting is the editor's own, over owning entries.
    std::vector<book::AddressEntry> entries;
    entries.reserve(book.Entries().size());
    for (const book::EntryView& entry : book.Entries()) {
        entries.push_back(entry.ToEntry());
    }
    const book::CsvExportResult made =
        book::FormatCsvExport(entries, shown, edition, context.options.codePage, utf8);
    if (!made.text) {
        const std::string which = "entry " + std::to_string(made.regNo) + ": its " + made.field;
        return context.Failure(made.fault == book::CsvExportFault::Comma
                                   ? which +
                                         " holds a comma, which a CSV file without quoting "
                                         "cannot carry; nothing was written"
                                   : which + " is not text of code page " +
                                         std::to_string(context.options.codePage) +
                                         "; nothing was written");
    }
    const std::string& text = *made.text;

    if (!out) {
        context.out << text;
        return kExitOk;
    }
    if (!WriteOutputFile(*out, text, error)) {
        return context.Failure("cannot write \"" + *out + "\": " + error);
    }
    return kExitOk;
}

}  // namespace cli
