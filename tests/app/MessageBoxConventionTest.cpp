#include <cstdint>

#include "AppTestSupport.h"
#include "framework/MessageBox.h"
#include "ui/MessageBoxConvention.h"
#include "ui/UiContext.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;
using framework::IDCANCEL;
using framework::IDOK;
using framework::IDYES;
using framework::MB_OK;
using framework::MB_OKCANCEL;
using framework::MB_YESNO;
using ui::MessageKind;

struct BoxCase {
    const char* language;
    Catalogue catalogue;
    std::uint32_t number;
    MessageKind kind;
    unsigned flags;
    int answer;
    QString text;
    QString caption;
};

class MessageBoxConventionTest : public AppTest {
protected:
    template <typename Show>
    void Check(const BoxCase& c, Show show) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.number));
        auto frame = CreateFrameIn(QString::fromLatin1(c.language), c.catalogue);
        ASSERT_NE(frame, nullptr);
        m_boxes.ClearShown();
        m_boxes.QueueAnswer(c.answer);
        EXPECT_EQ(show(frame->Context(), c.number, c.kind, c.flags), c.answer);
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        const framework::ShownMessageBox& box = m_boxes.Shown().front();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.flags, c.flags);
        EXPECT_EQ(box.owner, frame.get());
    }
};

TEST_F(MessageBoxConventionTest, BuiltInTextsInTraditionalChineseCatalogueOtherwise) {
    const QString error = QStringLiteral("錯誤");
    const QString notice = QStringLiteral("Address Book");
    const BoxCase cases[] = {
        // The catalogue is there, with texts of its own for 1028, and is not read.
        {"TChinese", Catalogue::Tagged, 1000, MessageKind::Notice, MB_OKCANCEL, IDCANCEL,
         QStringLiteral("刪除選擇的地址。"), notice},
        {"TChinese", Catalogue::Tagged, 1013, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("登記號碼已在使用。"), error},
        {"TChinese", Catalogue::Tagged, 1001, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("已超過可登記到地址簿的最大數值﹝100﹞。"), error},
        {"TChinese", Catalogue::Tagged, 1002, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("已超過可登記到群組的最大數值﹝30﹞。"), error},
        {"TChinese", Catalogue::None, 1006, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("此名稱的字符超出容許值。"), error},
        {"TChinese", Catalogue::None, 1021, MessageKind::Notice, MB_YESNO, IDYES,
         QStringLiteral("儲存現在的地址資料嗎？"), notice},
        // Every other language: catalogue text, caption 214 or 215.
        {"English", Catalogue::Tagged, 1000, MessageKind::Notice, MB_OKCANCEL, IDOK,
         QStringLiteral("en-1000"), QStringLiteral("en-215")},
        {"German", Catalogue::Tagged, 1005, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("de-1005"), QStringLiteral("de-214")},
        {"Japanese", Catalogue::Tagged, 1001, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("ja-1001 100"), QStringLiteral("ja-214")},
        {"French", Catalogue::Tagged, 1002, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("fr-1002 30"), QStringLiteral("fr-214")},
        {"English", Catalogue::Shipped, 1000, MessageKind::Notice, MB_YESNO, IDYES,
         QStringLiteral("Do you want to delete the selected addresses?"),
         QStringLiteral("Address Book")},
        // No catalogue: the box is shown, empty.
        {"Japanese", Catalogue::None, 1000, MessageKind::Notice, MB_OKCANCEL, IDCANCEL, QString(),
         QString()},
        {"Japanese", Catalogue::None, 1005, MessageKind::Error, MB_OK, IDOK, QString(), QString()},
        {"Spanish", Catalogue::Tagged, 1005, MessageKind::Error, MB_OK, IDOK, QString(), QString()},
    };
    for (const BoxCase& c : cases) {
        Check(c, [](const ui::UiContext& context, std::uint32_t number, MessageKind kind,
                    unsigned flags) { return ui::ShowAppMessage(context, number, kind, flags); });
    }
}

TEST_F(MessageBoxConventionTest, CatalogueMessagesReadTheCatalogueInEveryLanguage) {
    const BoxCase cases[] = {
        {"TChinese", Catalogue::Tagged, 1019, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("tw-1019"), QStringLiteral("tw-214")},
        {"TChinese", Catalogue::Tagged, 1001, MessageKind::Notice, MB_OK, IDOK,
         QStringLiteral("tw-1001 100"), QStringLiteral("tw-215")},
        {"TChinese", Catalogue::None, 1019, MessageKind::Error, MB_OK, IDOK, QString(), QString()},
        {"Italian", Catalogue::Tagged, 1019, MessageKind::Error, MB_OK, IDOK,
         QStringLiteral("it-1019"), QStringLiteral("it-214")},
    };
    for (const BoxCase& c : cases) {
        Check(c, [](const ui::UiContext& context, std::uint32_t number, MessageKind kind,
                    unsigned flags) {
            return ui::ShowCatalogueMessage(context, number, kind, flags);
        });
    }
}

}  // namespace
