#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/ProcessLocale.h"
#include "validate/CInputCheck.h"

// The rules read the process language and code page, so each test chooses both and the fixture
// puts the previous ones back.
class InputCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedLanguage = platform::LanguageId();
        m_savedCodePage = platform::CodePage();
    }
    void TearDown() override {
        platform::SetLanguageId(m_savedLanguage);
        platform::SetCodePage(m_savedCodePage);
    }

    static void UseLocale(std::uint32_t languageId, std::uint32_t codePage) {
        platform::SetLanguageId(languageId);
        platform::SetCodePage(codePage);
    }

    // Repeats a text, for inputs longer than a fixed work area would hold.
    static std::string Repeat(const std::string& part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += part;
        }
        return out;
    }

    CInputCheck m_check;

private:
    std::uint32_t m_savedLanguage = 0;
    std::uint32_t m_savedCodePage = 0;
};

// One row of a rule's table: the locale it runs in, the text, and the expected 1 or 0.
struct RuleCase {
    std::uint32_t languageId;
    std::uint32_t codePage;
    std::string text;
    int expected;
};
