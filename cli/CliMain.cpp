#include "cli/CliMain.h"

#include <ostream>

#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "platform/ProcessLocale.h"

namespace cli {
namespace {

constexpr std::string_view kUsageLine =
    "usage: brevia-book [--language ID] [--codepage CP] COMMAND ARGS... (see brevia-book --help)";

void PrintHelp(std::ostream& out) {
    out << "usage: brevia-book [--language ID] [--codepage CP] COMMAND ARGS...\n"
           "\n"
           "Commands:\n";
    for (const Command& command : Commands()) {
        out << "  " << command.name << ' ' << command.synopsis << "\n      " << command.summary
            << '\n';
    }
    out << "\n"
           "Options (before or after the command):\n"
           "  --language ID  interface language: 1033 (default), 1028, 1031, 1034, 1036, 1040,\n"
           "                 1041 (second names)\n"
           "  --codepage CP  code page of the book's text: 932 for 1041, 950 for 1028, else 1252\n"
           "  --help         this text\n"
           "\n"
           "Texts on the command line and in the output are UTF-8.\n"
           "Exit codes: 0 done, 1 the operation failed, 2 bad usage or unreadable input.\n";
}

const Command* FindCommand(std::string_view name) {
    for (const Command& command : Commands()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsageLine << '\n';
        return kExitUsage;
    }
    CommandLine line;
    std::string error;
    const bool parsed = ParseCommandLine(args, line, error);
    const CommandContext context{line.options, out, err};
    if (line.options.help) {
        PrintHelp(out);
        return kExitOk;
    }
    if (!parsed) {
        return context.UsageError(error);
    }
    if (line.words.empty()) {
        return context.UsageError("no command given (see brevia-book --help)");
    }
    const Command* command = FindCommand(line.words.front());
    if (command == nullptr) {
        return context.UsageError("unknown command \"" + line.words.front() +
                                  "\" (see brevia-book --help)");
    }

    // The text rules read the code page; the commands hand the language on as the edition.
    platform::SetCodePage(line.options.codePage);
    const std::vector<std::string> commandArgs(line.words.begin() + 1, line.words.end());
    return command->run(context, commandArgs);
}

}  // namespace cli
