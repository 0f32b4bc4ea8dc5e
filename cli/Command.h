#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliOptions.h"

// What every command gets and the table that names them. A new command is one file with its Run
// function and one row in the table (Commands.cpp).
namespace cli {

struct CommandContext {
    GlobalOptions options;
    std::ostream& out;
    std::ostream& err;

    // Writes "brevia-book: <message>" as one line on stderr and returns kExitUsage.
    int UsageError(std::string_view message) const;
    // Writes "brevia-book: <message>" as one line on stderr and returns kExitFailed.
    int Failure(std::string_view message) const;
    // Writes the text as one line on stderr.
    void Warn(std::string_view message) const;
};

using CommandFunction = int (*)(const CommandContext& context,
                                const std::vector<std::string>& args);

struct Command {
    std::string_view name;
    std::string_view synopsis;  // the arguments, as the usage text shows them
    std::string_view summary;
    CommandFunction run;
};

std::span<const Command> Commands();

int RunDump(const CommandContext& context, const std::vector<std::string>& args);
int RunRewrite(const CommandContext& context, const std::vector<std::string>& args);
int RunCheck(const CommandContext& context, const std::vector<std::string>& args);
int RunSplit(const CommandContext& context, const std::vector<std::string>& args);
int RunJoin(const CommandContext& context, const std::vector<std::string>& args);
int RunCsvColumns(const CommandContext& context, const std::vector<std::string>& args);
int RunCsv(const CommandContext& context, const std::vector<std::string>& args);
int RunExport(const CommandContext& context, const std::vector<std::string>& args);
int RunSnapshots(const CommandContext& context, const std::vector<std::string>& args);

// Replaces line breaks and other control characters, so that a message stays one line whatever
// the arguments held.
std::string OneLine(std::string_view text);

}  // namespace cli
