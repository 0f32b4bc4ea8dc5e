#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Parsing of the command line: the global options, which may stand anywhere before "--", and the
// arguments of one command. Arguments are kept as the raw bytes the shell passed; file names are
// used as they are, texts are converted at the edge (CliText.h).
namespace cli {

struct GlobalOptions {
    std::uint32_t languageId = 1033;
    std::uint32_t codePage = 1252;  // the language's default unless --codepage was given
    bool help = false;
};

struct CommandLine {
    GlobalOptions options;
    // The command word first, then its arguments in order; a "--" after the command is kept so
    // that the command's own parser knows where its options end.
    std::vector<std::string> words;
};

// Takes out --language, --codepage and --help. False with `error` set on a usage error.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

struct CommandArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // option name (with "--") to its value

    std::set<std::string> switches;  // the switches given, with "--"

    std::optional<std::string> Option(const std::string& name) const;
    bool Has(const std::string& switchName) const;
};

// Splits a command's arguments into positionals, the options it accepts (each takes a value, as
// "--name value" or "--name=value") and its switches (no value). Everything after "--" is
// positional. False with `error` set for an unknown option, a missing value, a value given to a
// switch or an option given twice.
bool ParseCommandArgs(const std::vector<std::string>& args, const std::set<std::string>& accepted,
                      CommandArgs& parsed, std::string& error,
                      const std::set<std::string>& acceptedSwitches = {});

}  // namespace cli
