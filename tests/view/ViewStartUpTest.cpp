#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include "ViewTestSupport.h"
#include "framework/MessageBox.h"

namespace viewtest {
namespace {

using ViewStartUpTest = ViewTest;

std::vector<QString> Titles(const framework::ListControl& list) {
    std::vector<QString> titles;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        titles.push_back(list.GetColumnTitle(column));
    }
    return titles;
}

TEST_F(ViewStartUpTest, OpensOnTheMailSideWithTheMailColumns) {
    Start();
    EXPECT_EQ(View().DisplayModeShown(), book::Side::Mail);
    EXPECT_EQ(ColumnWidths(), LaidOutWidths({120, 60, 200}));
    EXPECT_GT(FullLastWidth(), 75) << "the window leaves the comment a width of its own";
    EXPECT_EQ(Titles(List()),
              (std::vector<QString>{QStringLiteral("Display Name"), QStringLiteral("Reg. No."),
                                    QStringLiteral("Mail Address"), QStringLiteral("Comment")}));
    EXPECT_EQ(View().DataPath(), DataFilePath());
    EXPECT_TRUE(List().IsFullRowSelect());
    EXPECT_TRUE(List().IsSingleSelection());
    EXPECT_EQ(View().IsDirty(), 0);
    EXPECT_EQ(List().GetItemCount(), 0) << "a first start has an empty book";
    EXPECT_EQ(ReadBytes(DataFilePath()), BookText({"// This is Halvorn Brevia Utility Data."}));
}

TEST_F(ViewStartUpTest, TheListKeepsItsMarginsWithinTheView) {
    Start();
    EXPECT_EQ(List().geometry(), QRect(10, 20, View().width() - 20, View().height() - 30));
    View().resize(300, 200);
    EXPECT_EQ(List().geometry(), QRect(10, 20, 280, 170));
    View().resize(0, 0);
    EXPECT_EQ(List().geometry(), QRect(10, 20, 505, 30)) << "an empty view";
}

TEST_F(ViewStartUpTest, TheJapaneseEditionWidensTheNameColumn) {
    Start(QStringLiteral("Japanese"));
    EXPECT_EQ(ColumnWidths(), LaidOutWidths({230, 60, 200}));
    EXPECT_EQ(List().GetColumnTitle(0), QStringLiteral("表示名称"));
    ShowSide(book::Side::Pc);
    EXPECT_EQ(ColumnWidths(), LaidOutWidths({230, 60, 150, 75}));
}

// Titles wider than the Windows widths ("フォルダー番号", "登記號碼﹝ID﹞") and a font larger than
// the one the widths were made for: every title still shows whole.
TEST_F(ViewStartUpTest, EveryColumnTitleShowsWholeInEveryLanguage) {
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPixelSize(19);
    QApplication::setFont(large);
    for (const char* language :
         {"English", "Japanese", "TChinese", "German", "French", "Spanish", "Italian"}) {
        SCOPED_TRACE(language);
        Start(QString::fromLatin1(language));
        for (const book::Side mode : {book::Side::Pc, book::Side::Mail}) {
            ShowSide(mode);
            const QHeaderView& header = *List().header();
            const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int column = 0; column < List().GetColumnCount(); ++column) {
                const QString title = List().GetColumnTitle(column);
                SCOPED_TRACE(title.toStdString());
                EXPECT_FALSE(title.isEmpty());
                EXPECT_GE(List().GetColumnWidth(column),
                          header.fontMetrics().horizontalAdvance(title) + margins);
            }
            // The Windows widths grow with the font: 60 pixels of the registration number are
            // 10 characters of that font.
            EXPECT_GE(List().GetColumnWidth(1),
                      60 * QFontMetrics(List().font()).averageCharWidth() / 6);
        }
    }
    QApplication::setFont(before);
}

TEST_F(ViewStartUpTest, ThePcSideHasFiveColumns) {
    Start();
    ShowSide(book::Side::Pc);
    EXPECT_EQ(View().DisplayModeShown(), book::Side::Pc);
    EXPECT_EQ(ColumnWidths(), LaidOutWidths({120, 60, 150, 75}));
    EXPECT_EQ(Titles(List()),
              (std::vector<QString>{QStringLiteral("Display Name"), QStringLiteral("Reg. No."),
                                    QStringLiteral("PC Address"), QStringLiteral("Folder No."),
                                    QStringLiteral("Comment")}));
    EXPECT_FALSE(View().ShowSide(book::Side::Pc)) << "a side shown already is left alone";
    ShowSide(book::Side::Mail);
    EXPECT_EQ(ColumnWidths(), LaidOutWidths({120, 60, 200}));
}

TEST_F(ViewStartUpTest, TraditionalChineseTakesItsTitlesFromTheProgram) {
    Start(QStringLiteral("TChinese"));
    EXPECT_EQ(Titles(List()),
              (std::vector<QString>{QStringLiteral("名稱"), QStringLiteral("登記號碼﹝ID﹞"),
                                    QStringLiteral("電子郵件地址"), QStringLiteral("備註")}));
    ShowSide(book::Side::Pc);
    EXPECT_EQ(Titles(List()),
              (std::vector<QString>{QStringLiteral("名稱"), QStringLiteral("登記號碼﹝ID﹞"),
                                    QStringLiteral("PC地址"), QStringLiteral("儲存號碼"),
                                    QStringLiteral("備註")}));
}

}  // namespace
}  // namespace viewtest
