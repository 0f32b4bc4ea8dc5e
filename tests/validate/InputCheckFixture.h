#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ProcessLocale.h"
#include "validate/CInputCheck.h"

// One row of a rule's table: the locale it runs in, the text, and the expected 1 or 0.
struct RuleCase {
    std::uint32_t languageId;
    std::uint32_t codePage;
    std::string text;
    int expected;
};

// The rules take the language and read the process code page, so each row chooses both and the
// fixture puts the previous code page back.
class InputCheckTest : public ::testing::Test {
protected:
    void SetUp() override { m_savedCodePage = platform::CodePage(); }
    void TearDown() override { platform::SetCodePage(m_savedCodePage); }

    static void UseCodePage(std::uint32_t codePage) { platform::SetCodePage(codePage); }

    using Rule = int (CInputCheck::*)(std::string_view) const;

    // Runs the rule on every row in the row's locale.
    void ExpectRule(Rule rule, const std::vector<RuleCase>& cases) {
        for (const RuleCase& c : cases) {
            UseCodePage(c.codePage);
            const CInputCheck check(c.languageId);
            EXPECT_EQ((check.*rule)(c.text), c.expected)
                << ::testing::PrintToString(c.text) << " in language " << c.languageId
                << ", code page " << c.codePage;
        }
    }

    // Repeats a text, for inputs longer than a fixed work area would hold.
    static std::string Repeat(const std::string& part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += part;
        }
        return out;
    }

    // For the rules that no language changes.
    CInputCheck m_check{platform::kLanguageEnglish};

private:
    std::uint32_t m_savedCodePage = 0;
};
