#include <array>
#include <ostream>

#include "cli/CliText.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "validate/CInputCheck.h"

namespace cli {
namespace {

struct Rule {
    std::string_view name;
    int (CInputCheck::*test)(std::string_view) const;  // null for normalize, which gives a text
};

constexpr std::array kRules{
    Rule{"name", &CInputCheck::IsValidDisplayName},
    Rule{"second", &CInputCheck::IsValidSecondName},
    Rule{"mail", &CInputCheck::IsValidMailChars},
    Rule{"host", &CInputCheck::IsValidHostChars},
    Rule{"katakana", &CInputCheck::IsHalfWidthKatakana},
    Rule{"ip", &CInputCheck::CheckIpAddress},
    Rule{"normalize", nullptr},
};

const Rule* FindRule(std::string_view name) {
    for (const Rule& rule : kRules) {
        if (rule.name == name) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

int RunCheck(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, {"--hex"}, parsed, error)) {
        return context.UsageError("check: " + error);
    }
    const std::optional<std::string> hex = parsed.Option("--hex");
    const std::size_t wanted = hex ? 1 : 2;
    if (parsed.positional.size() != wanted) {
        return context.UsageError("check needs RULE and either TEXT or --hex HEX");
    }
    const Rule* rule = FindRule(parsed.positional[0]);
    if (rule == nullptr) {
        return context.UsageError("check: unknown rule \"" + parsed.positional[0] +
                                  "\" (name, second, mail, host, katakana, ip, normalize)");
    }
    const std::optional<std::string> text =
        hex ? ParseHexBytes(*hex, error)
            : ArgumentToCodePage(parsed.positional[1], context.options.codePage, error);
    if (!text) {
        return context.UsageError("check: " + error);
    }

    const CInputCheck check(context.options.languageId);
    if (rule->test != nullptr) {
        context.out << (check.*(rule->test))(*text) << '\n';
        return kExitOk;
    }
    DisplayDecoder display(context.options.codePage);
    context.out << ToUtf8(display.Decode(check.NormalizeSpaces(*text), "the result")) << '\n';
    if (display.HadInvalidBytes()) {
        context.Warn(display.Warning());
    }
    return kExitOk;
}

}  // namespace cli
