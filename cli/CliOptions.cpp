#include "cli/CliOptions.h"

#include <string_view>

#include "platform/CodePageText.h"
#include "platform/ProcessLocale.h"

namespace cli {
namespace {

constexpr std::string_view kEndOfOptions = "--";

// Plain decimal digits only: a sign, blanks or a suffix would be read by atol and hide a typo.
bool ParseNumber(std::string_view text, std::uint32_t& value) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    std::uint32_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + static_cast<std::uint32_t>(c - '0');
    }
    value = result;
    return true;
}

// Splits "--name=value"; `hasValue` tells whether the argument carried one.
void SplitOption(const std::string& arg, std::string& name, std::string& value, bool& hasValue) {
    const std::size_t eq = arg.find('=');
    hasValue = eq != std::string::npos;
    name = hasValue ? arg.substr(0, eq) : arg;
    value = hasValue ? arg.substr(eq + 1) : std::string();
}

bool IsOption(const std::string& arg) {
    return arg.size() > 2 && arg.compare(0, 2, kEndOfOptions) == 0;
}

// Reads the value of an option from the argument itself or the next one.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               bool hasValue, std::string& value, std::string& error) {
    if (hasValue) {
        return true;
    }
    if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine{};
    std::optional<std::uint32_t> language;
    std::optional<std::uint32_t> codePage;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kEndOfOptions) {
            // Before the command word "--" only ends the options; after it the command needs it.
            for (std::size_t k = line.words.empty() ? i + 1 : i; k < args.size(); ++k) {
                line.words.push_back(args[k]);
            }
            break;
        }
        std::string name;
        std::string value;
        bool hasValue = false;
        SplitOption(arg, name, value, hasValue);
        if (name == "--help" && !hasValue) {
            line.options.help = true;
        } else if (name == "--language" || name == "--codepage") {
            std::optional<std::uint32_t>& slot = name == "--language" ? language : codePage;
            if (slot) {
                error = name + " is given twice";
                return false;
            }
            if (!TakeValue(args, i, name, hasValue, value, error)) {
                return false;
            }
            std::uint32_t number = 0;
            if (!ParseNumber(value, number)) {
                error = name + " needs a decimal number, not \"" + value + "\"";
                return false;
            }
            slot = number;
        } else {
            line.words.push_back(arg);
        }
    }

    if (language) {
        if (!platform::IsSupportedLanguage(*language)) {
            error = "language " + std::to_string(*language) +
                    " is not one of 1033, 1028, 1031, 1034, 1036, 1040, 1041";
            return false;
        }
        line.options.languageId = *language;
    }
    line.options.codePage = platform::DefaultCodePageFor(line.options.languageId);
    if (codePage) {
        if (!platform::IsKnownCodePage(*codePage)) {
            error = "code page " + std::to_string(*codePage) + " is not known";
            return false;
        }
        line.options.codePage = *codePage;
    }
    return true;
}

std::optional<std::string> CommandArgs::Option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool CommandArgs::Has(const std::string& switchName) const {
    return switches.count(switchName) != 0;
}

bool ParseCommandArgs(const std::vector<std::string>& args, const std::set<std::string>& accepted,
                      CommandArgs& parsed, std::string& error,
                      const std::set<std::string>& acceptedSwitches) {
    parsed = CommandArgs{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kEndOfOptions) {
            parsed.positional.insert(parsed.positional.end(),
                                     args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (!IsOption(arg)) {
            parsed.positional.push_back(arg);
            continue;
        }
        std::string name;
        std::string value;
        bool hasValue = false;
        SplitOption(arg, name, value, hasValue);
        if (acceptedSwitches.count(name) != 0) {
            if (hasValue) {
                error = name + " takes no value";
                return false;
            }
            if (!parsed.switches.insert(name).second) {
                error = name + " is given twice";
                return false;
            }
            continue;
        }
        if (accepted.count(name) == 0) {
            error = "unknown option " + name;
            return false;
        }
        if (parsed.options.count(name) != 0) {
            error = name + " is given twice";
            return false;
        }
        if (!TakeValue(args, i, name, hasValue, value, error)) {
            return false;
        }
        parsed.options[name] = value;
    }
    return true;
}

}  // namespace cli
