#include "platform/HelpFile.h"

#include <QDir>
#include <QFile>

#include "ServicesTestSupport.h"

namespace {

using platform::HelpTopicUrl;

TEST(HelpFileTest, HelpPathSplitsIntoFileAndWindow) {
    struct Case {
        const char* helpPath;
        const char* file;
        const char* window;
    };
    const Case cases[] = {
        {"/opt/brevia/BREVIA.hlp>BrevM", "/opt/brevia/BREVIA.hlp", "BrevM"},
        {"/opt/brevia/BREVIA.hlp", "/opt/brevia/BREVIA.hlp", ""},
        {"/opt/a>b/BREVIA.hlp", "/opt/a>b/BREVIA.hlp", ""},
        {"/opt/a>b/BREVIA.hlp>BrevM", "/opt/a>b/BREVIA.hlp", "BrevM"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const platform::HelpPathParts parts = platform::SplitHelpPath(c.helpPath);
        EXPECT_EQ(parts.file, c.file) << c.helpPath;
        EXPECT_EQ(parts.window, c.window) << c.helpPath;
    }
    EXPECT_EQ(platform::HelpIndexPath("/opt/brevia//BREVIA.hlp>BrevM"),
              "/opt/brevia/help/index.html");
    EXPECT_EQ(platform::HelpIndexPath(""), "");
}

class HelpTopicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder whose name a URL must escape.
        m_folder = m_temp.path() + "/Brevia #1 50%";
        ASSERT_TRUE(QDir().mkpath(m_folder + "/help"));
        m_helpPath = (m_folder + "/BREVIA.hlp>BrevM").toStdString();
        m_page = m_folder + "/help/index.html";
    }

    void WritePage(const QByteArray& html) {
        QFile page(m_page);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(html);
    }

    QTemporaryDir m_temp;
    QString m_folder;
    QString m_page;
    std::string m_helpPath;
};

TEST_F(HelpTopicTest, TopicWithASectionOpensAtItAndAnyOtherAtThePageTop) {
    WritePage(
        "<html><body><section id=\"topic-98560\">Commands</section>\n"
        "<h2 ID='topic-131073'>Dialog</h2><a name=\"topic-131074\"></a></body></html>");
    struct Case {
        std::uint32_t contextId;
        const char* fragment;
    };
    const Case cases[] = {
        {98560, "topic-98560"},
        {131073, "topic-131073"},
        {131074, "topic-131074"},
        {9856, ""},  // a prefix of a section's id is not that section
        {985601, ""},
        {131077, ""},
        {0, ""},
    };
    for (const Case& c : cases) {
        const QUrl url = HelpTopicUrl(m_helpPath, c.contextId);
        ASSERT_TRUE(url.isValid()) << c.contextId;
        EXPECT_EQ(url.toLocalFile(), m_page) << c.contextId;
        EXPECT_EQ(url.fragment(), QString::fromLatin1(c.fragment)) << c.contextId;
    }
    EXPECT_TRUE(HelpTopicUrl(m_helpPath, 98560).toString().startsWith("file:///"));
}

TEST_F(HelpTopicTest, TheLanguagesPageAndElseTheEnglishOne) {
    WritePage("<section id=\"topic-98560\">Commands</section>");
    QFile german(m_folder + "/help/index.de.html");
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    german.write("<section id=\"topic-98560\">Befehle</section><p id=\"topic-66551\">L</p>");
    german.close();
    ASSERT_TRUE(QDir().mkpath(m_folder + "/help/index.fr.html"));  // a folder is no page
    struct Case {
        const char* code;
        const char* page;
    };
    const Case cases[] = {
        {"de", "index.de.html"}, {"", "index.html"},   {"en", "index.html"},
        {"ja", "index.html"},    {"fr", "index.html"}, {"../help/index.de", "index.html"},
        {"de/..", "index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::HelpIndexPath(m_helpPath, c.code),
                  (m_folder + "/help/" + c.page).toStdString())
            << c.code;
    }
    // The command's own section, else the one it falls back to, else the top.
    EXPECT_EQ(HelpTopicUrl(m_helpPath, 66551, "de", 98560).fragment(), "topic-66551");
    EXPECT_EQ(HelpTopicUrl(m_helpPath, 66551, "en", 98560).fragment(), "topic-98560");
    EXPECT_EQ(HelpTopicUrl(m_helpPath, 66551, "en").fragment(), "");
    EXPECT_EQ(HelpTopicUrl(m_helpPath, 66551, "de", 98560).toLocalFile(),
              m_folder + "/help/index.de.html");
}

TEST_F(HelpTopicTest, MissingPageGivesNoUrl) {
    EXPECT_FALSE(HelpTopicUrl(m_helpPath, 98560).isValid());
    EXPECT_FALSE(HelpTopicUrl("", 98560).isValid());
    WritePage("\x00\xff not html at all");
    EXPECT_EQ(HelpTopicUrl(m_helpPath, 98560).toLocalFile(), m_page);
}

}  // namespace
