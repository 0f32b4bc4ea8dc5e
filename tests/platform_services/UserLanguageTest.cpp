#include "platform/UserLanguage.h"

#include <optional>

#include "ServicesTestSupport.h"

namespace {

using platform::LangIdFromLocaleName;
using services_test::ScopedEnvironment;

TEST(UserLanguageTest, LocaleNamesGiveWindowsLanguageIds) {
    struct Case {
        const char* locale;
        std::uint16_t id;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", 0x0411},
        {"ja", 0x0411},
        {"JA_jp.eucJP", 0x0411},
        {"zh_TW.UTF-8", 0x0404},
        {"zh_HK.Big5-HKSCS", 0x0404},
        {"zh_CN.GB18030", 0x0804},
        {"zh_SG", 0x0804},
        {"zh", 0x0804},
        {"de_DE.UTF-8", 0x0407},
        {"de_AT", 0x0407},
        {"fr_FR@euro", 0x040C},
        {"es_ES.UTF-8", 0x0C0A},
        {"it_IT", 0x0410},
        {"en_US.UTF-8", 0x0409},
        {"en_GB.UTF-8", 0x0809},
        {"en-GB", 0x0809},
        {"en_AU", 0x0409},
        {"ko_KR.EUC-KR", 0x0412},
        {"ru_RU.KOI8-R", 0x0419},
        {"pt_BR", 0x0416},
        {"pt_PT", 0x0816},
        {"nl_NL", 0x0413},
        {"sv_SE", 0x041D},
        {"pl_PL", 0x0415},
        {"C", 0x0409},
        {"C.UTF-8", 0x0409},
        {"POSIX", 0x0409},
        {"", 0x0409},
        {"xx_YY", 0x0409},
        {"_JP", 0x0409},
        {"\xff\xfe_\x01.@", 0x0409},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LangIdFromLocaleName(c.locale), c.id) << c.locale;
    }
}

TEST(UserLanguageTest, PrimaryLanguageIsTheLowTenBits) {
    EXPECT_EQ(platform::PrimaryLanguageId(0x0404), 0x04);
    EXPECT_EQ(platform::PrimaryLanguageId(0x0804), 0x04);
    EXPECT_EQ(platform::PrimaryLanguageId(0x0C0A), 0x0A);
    EXPECT_EQ(platform::PrimaryLanguageId(0x0411), 0x11);
    EXPECT_EQ(platform::PrimaryLanguageId(0xFFFF), 0x03FF);
}

TEST(UserLanguageTest, FirstSetOfLcAllLcMessagesAndLangDecides) {
    struct Case {
        std::optional<std::string> lcAll;
        std::optional<std::string> lcMessages;
        std::optional<std::string> lang;
        std::uint16_t id;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", 0x0411},
        {"", "", "ja_JP.UTF-8", 0x0411},
        {std::nullopt, "de_DE", "ja_JP", 0x0407},
        {"fr_FR", "de_DE", "ja_JP", 0x040C},
        {"C", std::nullopt, "ja_JP", 0x0409},
        {std::nullopt, "POSIX", "zh_TW", 0x0409},
        {std::nullopt, std::nullopt, std::nullopt, 0x0409},
        {"", "", "", 0x0409},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.value_or("(unset)"));
        ScopedEnvironment lcAll("LC_ALL", c.lcAll);
        ScopedEnvironment lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(platform::GetUserDefaultLangID(), c.id);
    }
}

}  // namespace
