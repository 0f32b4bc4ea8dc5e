// The CSV import's reader on its own: the titles the mapping dialog shows and the rows the
// confirmation lists, with their fault scores and marks.
#include <charconv>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>

#include "book/CsvFile.h"
#include "book/CsvReadOptions.h"
#include "cli/BookFiles.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "cli/JsonText.h"
#include "platform/DataFolder.h"
#include "platform/MessageCatalogue.h"
#include "platform/ProcessLocale.h"

namespace cli {
namespace {

constexpr std::uint32_t kUnnamedColumnText = 320;

// The catalogue's word for a column without a title, in the code page; empty in Traditional
// Chinese, as in the dialog.
std::string UnnamedLabel(const CommandContext& context, const std::string& cataloguePath,
                         bool& loaded) {
    platform::MessageCatalogue catalogue;
    loaded = catalogue.Load(QString::fromLocal8Bit(cataloguePath));
    if (context.options.languageId == platform::kLanguageTChinese) {
        return {};
    }
    std::string ignored;
    return ArgumentToCodePage(
               ToUtf8(catalogue.Text(kUnnamedColumnText, context.options.languageId)),
               context.options.codePage, ignored)
        .value_or(std::string());
}

std::string CsvFaultText(const book::CsvStatus& status) {
    if (status.fault == book::CsvFault::NotRegularFile) {
        return status.error != 0 ? std::strerror(status.error) : "not a regular file";
    }
    return std::strerror(status.error);
}

bool ParseColumn(const std::optional<std::string>& text, std::int32_t& column) {
    if (!text) {
        column = -1;
        return true;
    }
    const char* end = text->data() + text->size();
    const auto [last, error] = std::from_chars(text->data(), end, column);
    return error == std::errc() && last == end;
}

const std::set<std::string> kReadOptionNames = {"--encoding", "--separator"};

std::set<std::string> WithReadOptions(std::set<std::string> names) {
    names.insert(kReadOptionNames.begin(), kReadOptionNames.end());
    return names;
}

// The character set and separator given, the others guessed from the file as the import's
// mapping guesses them. False with `error` set for a word that names neither.
bool ReadOptionsOf(const CommandArgs& parsed, const std::string& path,
                   book::CsvReadOptions& options, std::string& error) {
    const std::optional<std::string> encodingWord = parsed.Option("--encoding");
    const std::optional<std::string> separatorWord = parsed.Option("--separator");
    std::optional<book::CsvEncoding> encoding;
    std::optional<book::CsvSeparator> separator;
    if (encodingWord && !(encoding = book::CsvEncodingFromWord(*encodingWord))) {
        error = "--encoding takes cp, utf8 or utf16, not \"" + *encodingWord + "\"";
        return false;
    }
    if (separatorWord && !(separator = book::CsvSeparatorFromWord(*separatorWord))) {
        error = "--separator takes comma, semicolon or tab, not \"" + *separatorWord + "\"";
        return false;
    }
    options.encoding = encoding ? *encoding : book::GuessCsvEncoding(path);
    options.separator = separator ? *separator : book::GuessCsvSeparator(path, options.encoding);
    return true;
}

}  // namespace

int RunCsvColumns(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, WithReadOptions({"--catalogue"}), parsed, error)) {
        return context.UsageError("csv-columns: " + error);
    }
    if (parsed.positional.size() != 1) {
        return context.UsageError("csv-columns needs exactly one FILE");
    }
    const std::string& path = parsed.positional.front();
    if (!IsReadableInput(path)) {
        return context.UsageError(CannotReadText(path));
    }
    book::CsvReadOptions options;
    if (!ReadOptionsOf(parsed, path, options, error)) {
        return context.UsageError("csv-columns: " + error);
    }
    const std::string cataloguePath =
        parsed.Option("--catalogue").value_or(platform::ProgramDataFolder() + "/BrevMsg");
    bool loaded = false;
    const std::string unnamed = UnnamedLabel(context, cataloguePath, loaded);
    DisplayDecoder text(context.options.codePage);
    book::CsvStatus status;
    const std::vector<std::string> titles =
        book::ReadCsvColumnNames(path, options, unnamed, &status);
    if (!status.Ok()) {
        return context.Failure("cannot read \"" + path + "\": " + CsvFaultText(status));
    }
    for (std::size_t column = 0; column < titles.size(); ++column) {
        context.out << ToUtf8(text.Decode(titles[column], "title " + std::to_string(column)))
                    << '\n';
    }
    if (!loaded) {
        context.Warn("warning: no message catalogue at \"" + cataloguePath +
                     "\"; unnamed columns are shown without their word");
    }
    if (text.HadInvalidBytes()) {
        context.Warn(text.Warning());
    }
    return kExitOk;
}

int RunCsv(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, WithReadOptions({"--name", "--address", "--comment", "--name2"}),
                          parsed, error)) {
        return context.UsageError("csv: " + error);
    }
    if (parsed.positional.size() != 1) {
        return context.UsageError("csv needs exactly one FILE");
    }
    book::CsvColumns columns;
    const std::pair<const char*, std::int32_t*> options[] = {
        {"--name", &columns.nameColumn},
        {"--address", &columns.addressColumn},
        {"--comment", &columns.commentColumn},
        {"--name2", &columns.name2Column},
    };
    for (const auto& [name, column] : options) {
        const std::optional<std::string> value = parsed.Option(name);
        if (!ParseColumn(value, *column)) {
            return context.UsageError(std::string("csv: ") + name +
                                      " takes a column number, not \"" + value.value_or("") + "\"");
        }
    }
    const std::string& path = parsed.positional.front();
    if (!IsReadableInput(path)) {
        return context.UsageError(CannotReadText(path));
    }
    book::CsvReadOptions readOptions;
    if (!ReadOptionsOf(parsed, path, readOptions, error)) {
        return context.UsageError("csv: " + error);
    }
    DisplayDecoder text(context.options.codePage);
    // Each row is written as it is read: the output holds the rows, the memory only one.
    context.out << "{\"rows\":[";
    std::size_t index = 0;
    const book::CsvStatus status = book::ReadCsvRows(
        path, readOptions, columns, book::EditionOf(context.options.languageId),
        [&context, &text, &index](book::AddressEntry& row) {
            const std::string of = " of row " + std::to_string(index);
            JsonText json;
            json.Raw(index == 0 ? "{" : ",{");
            json.Key("name").String(ToUtf8(text.Decode(row.name, "name" + of)));
            json.Raw(",").Key("address").String(ToUtf8(text.Decode(row.address, "address" + of)));
            json.Raw(",").Key("comment").String(ToUtf8(text.Decode(row.comment, "comment" + of)));
            json.Raw(",").Key("name2").String(ToUtf8(text.Decode(row.name2, "name2" + of)));
            json.Raw(",").Key("checkLevel").Raw(std::to_string(row.checkLevel));
            json.Raw(",").Key("mark").String(book::FaultMark(row.checkLevel));
            json.Raw("}");
            context.out << json.Text();
            ++index;
            return true;
        });
    context.out << "]}\n";
    if (!status.Ok()) {
        return context.Failure("cannot read \"" + path + "\": " + CsvFaultText(status));
    }
    if (text.HadInvalidBytes()) {
        context.Warn(text.Warning());
    }
    return kExitOk;
}

}  // namespace cli
