#include <array>
#include <ostream>

#include "cli/Command.h"
#include "cli/ExitCode.h"

namespace cli {
namespace {

constexpr std::array kCommands{
    Command{"dump", "FILE [--side mail|pc|all] [--passwords]",
            "print the entries and groups of a data file as JSON (PC group passwords only with "
            "--passwords)",
            &RunDump},
    Command{"rewrite", "IN OUT", "read a data file and write it again as the program writes it",
            &RunRewrite},
    Command{"check", "RULE TEXT | RULE --hex HEX",
            "apply one input rule (name, second, mail, host, katakana, ip, normalize)", &RunCheck},
    Command{"split", "FILE MAILOUT PCOUT",
            "write the mail and the PC working copies of a data file, as the editor makes them",
            &RunSplit},
    Command{"join", "MAIL PC OUT",
            "write the data file that Apply makes of a mail and a PC working copy", &RunJoin},
    Command{"csv-columns",
            "FILE [--catalogue BREVMSG] [--encoding cp|utf8|utf16] "
            "[--separator comma|semicolon|tab]",
            "print the column titles of a CSV file as the import's mapping shows them",
            &RunCsvColumns},
    Command{"csv",
            "FILE --name N --address N [--comment N] [--name2 N] [--encoding cp|utf8|utf16] "
            "[--separator comma|semicolon|tab]",
            "print the rows the CSV import keeps under a mapping of file columns, as JSON",
            &RunCsv},
    Command{"export", "FILE --side mail|pc [--out OUT] [--utf8]",
            "write the destinations of a side as CSV that the import reads back", &RunExport},
};

constexpr std::string_view kProgram = "brevia-book: ";

}  // namespace

std::span<const Command> Commands() {
    return kCommands;
}

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return line;
}

int CommandContext::UsageError(std::string_view message) const {
    err << kProgram << OneLine(message) << '\n';
    return kExitUsage;
}

int CommandContext::Failure(std::string_view message) const {
    err << kProgram << OneLine(message) << '\n';
    return kExitFailed;
}

void CommandContext::Warn(std::string_view message) const {
    err << kProgram << OneLine(message) << '\n';
}

}  // namespace cli
