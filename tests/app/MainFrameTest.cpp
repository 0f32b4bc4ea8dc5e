#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <QDialog>

#include "AppTestSupport.h"
#include "app/CAddrConfigApp.h"
#include "app/SearchField.h"
#include "framework/CommandIds.h"
#include "framework/ModalDialog.h"
#include "framework/ModalDialogHook.h"
#include "platform/ProcessLocale.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;
using framework::MF_GRAYED;

// The menu as text: a submenu as {...}, an item as its command id, a separator as '-'.
QString Shape(const QList<QAction*>& actions) {
    QStringList parts;
    for (const QAction* action : actions) {
        if (action->isSeparator()) {
            parts << QStringLiteral("-");
        } else if (action->menu() != nullptr) {
            parts << QLatin1Char('{') + Shape(action->menu()->actions()) + QLatin1Char('}');
        } else {
            parts << QString::number(action->data().toInt());
        }
    }
    return parts.join(u',');
}

void CollectMenus(const QList<QAction*>& actions, QStringList& titles,
                  std::vector<const QAction*>& items) {
    for (const QAction* action : actions) {
        if (action->menu() != nullptr) {
            titles << action->text();
            CollectMenus(action->menu()->actions(), titles, items);
        } else if (!action->isSeparator()) {
            items.push_back(action);
        }
    }
}

using MainFrameTest = AppTest;

TEST_F(MainFrameTest, MenuBarHoldsEveryItemInResourceOrder) {
    auto frame = CreateFrameIn(QStringLiteral("Japanese"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    const QList<QAction*> bar = frame->menuBar()->actions();
    EXPECT_EQ(Shape(bar),
              "{57603,-,{57601,32791},57604,32792,32793,-,57609,57607,-,57665},"
              "{57643,57644,-,{32789,32790},-,57634,57637},"
              "{32771,32772,-,59392,59393},"
              "{57667,-,57664}");

    QStringList titles;
    std::vector<const QAction*> items;
    CollectMenus(bar, titles, items);
    EXPECT_EQ(titles, (QStringList{"ﾌｧｲﾙ(&F)", "インポート", "編集(&E)", "新規作成", "表示(&V)",
                                   "ﾍﾙﾌﾟ(&H)"}));
    for (const QAction* item : items) {
        const int id = item->data().toInt();
        SCOPED_TRACE(id);
        switch (id) {
            case framework::ID_FILE_CSV_IMPORT:
                EXPECT_EQ(item->text(), "CSVファイル(&C)...");
                break;
            case framework::ID_VIEW_MAIL_SIDE:
                EXPECT_EQ(item->text(), "メールアドレス(&M)");
                break;
            case framework::ID_VIEW_PC_SIDE:
                EXPECT_EQ(item->text(), "PCアドレス(&P)");
                break;
            default:
                EXPECT_FALSE(item->text().isEmpty());
                EXPECT_EQ(item->text(), m_resources.CommandText(id));
        }
    }
    EXPECT_EQ(frame->Commands().MenuText(framework::ID_FILE_APPLY), "変更データの適用(&S)\tCtrl+S");
}

// The menus name the keys as the language does; the keys themselves are the same everywhere.
TEST_F(MainFrameTest, GermanMenusNameTheKeysInGermanAndTheKeysStillWork) {
    PutLanguageFile(QStringLiteral("de"));
    auto frame = CreateFrameIn(QStringLiteral("German"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    framework::CommandSet& commands = frame->Commands();
    EXPECT_TRUE(commands.MenuText(framework::ID_FILE_APPLY).endsWith("\tStrg+S"));
    EXPECT_TRUE(commands.MenuText(framework::ID_EDIT_COPY).endsWith("\tStrg+C"));
    EXPECT_TRUE(commands.MenuText(framework::ID_FILE_PRINT).endsWith("\tStrg+P"));
    EXPECT_TRUE(commands.MenuText(framework::ID_EDIT_NEW_ADDRESS).endsWith(" Einfg"));
    EXPECT_TRUE(commands.MenuText(framework::ID_EDIT_NEW_GROUP).endsWith(" Umschalt+Einfg"));

    int printed = 0;
    int newGroups = 0;
    commands.SetHandler(framework::ID_FILE_PRINT, [&printed] { ++printed; });
    commands.SetHandler(framework::ID_EDIT_NEW_GROUP, [&newGroups] { ++newGroups; });
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(frame.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(newGroups, 1);
}

TEST_F(MainFrameTest, ThreeMenuTextsFromTheCatalogueExceptInTraditionalChinese) {
    struct Case {
        const char* language;
        Catalogue catalogue;
        const char* languageFile;  // copied as brevLC, or none
        QStringList texts;         // of 32791, 32771, 32772
    };
    const Case cases[] = {
        {"Japanese", Catalogue::Tagged, nullptr, {"ja-100", "ja-101", "ja-102"}},
        {"German", Catalogue::Tagged, "de", {"de-100", "de-101", "de-102"}},
        {"English", Catalogue::Shipped, "en", {"&CSV File...", "&Mail Addresses", "&PC Addresses"}},
        // No catalogue: the items are left without text, as every catalogue text is empty.
        {"English", Catalogue::None, "en", {"", "", ""}},
        // Traditional Chinese keeps the resource texts, whatever the catalogue holds.
        {"TChinese", Catalogue::Tagged, "zh_TW", {"CSV檔案", "電子郵件地址", "PC地址"}},
        {"TChinese", Catalogue::Tagged, nullptr, {"CSVファイル", "MailAddress", "PC Address"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + (c.languageFile ? c.languageFile : "-"));
        QFile::remove(ProgramFolder() + QStringLiteral("/brevLC"));
        if (c.languageFile != nullptr) {
            PutLanguageFile(QString::fromLatin1(c.languageFile));
        }
        auto frame = CreateFrameIn(QString::fromLatin1(c.language), c.catalogue);
        ASSERT_NE(frame, nullptr);
        const framework::CommandSet& commands = frame->Commands();
        EXPECT_EQ((QStringList{commands.MenuText(framework::ID_FILE_CSV_IMPORT),
                               commands.MenuText(framework::ID_VIEW_MAIL_SIDE),
                               commands.MenuText(framework::ID_VIEW_PC_SIDE)}),
                  c.texts);
    }
}

TEST_F(MainFrameTest, StartsOnTheMailSideWithApplyGrayed) {
    auto frame = CreateFrameIn(QStringLiteral("English"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    framework::CommandSet& commands = frame->Commands();
    EXPECT_EQ(commands.GetMenuState(framework::ID_FILE_APPLY) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(commands.GetMenuState(framework::ID_VIEW_MAIL_SIDE) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(commands.GetMenuState(framework::ID_VIEW_PC_SIDE), 0u);
    EXPECT_EQ(commands.GetMenuState(framework::ID_FILE_CSV_IMPORT), 0u);
    EXPECT_TRUE(commands.IsButtonPressed(framework::ID_VIEW_MAIL_SIDE));
    EXPECT_FALSE(commands.IsButtonPressed(framework::ID_VIEW_PC_SIDE));
    EXPECT_TRUE(commands.ButtonAction(framework::ID_VIEW_MAIL_SIDE)->isChecked());
    EXPECT_FALSE(commands.ButtonAction(framework::ID_VIEW_PC_SIDE)->isChecked());
    // The Apply button follows its menu item; the side buttons stay available.
    EXPECT_FALSE(commands.ButtonAction(framework::ID_FILE_APPLY)->isEnabled());
    EXPECT_TRUE(commands.ButtonAction(framework::ID_VIEW_MAIL_SIDE)->isEnabled());

    frame->EnableApply(true);
    EXPECT_EQ(commands.GetMenuState(framework::ID_FILE_APPLY), 0u);
    frame->SelectSideButton(framework::ID_VIEW_PC_SIDE);
    EXPECT_FALSE(commands.IsButtonPressed(framework::ID_VIEW_MAIL_SIDE));
    EXPECT_TRUE(commands.IsButtonPressed(framework::ID_VIEW_PC_SIDE));
}

TEST_F(MainFrameTest, ToolbarButtonsInResourceOrder) {
    auto frame = CreateFrameIn(QStringLiteral("Japanese"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    QToolBar* toolBar = frame->ToolBar();
    ASSERT_NE(toolBar, nullptr);
    std::vector<int> ids;
    for (const QAction* action : toolBar->actions()) {
        if (qobject_cast<const QWidgetAction*>(action) != nullptr) {
            continue;  // the search field and the stretch before it, after the buttons
        }
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{57601, 57603, 0, 32789, 32790, 1013, 1015, 0, 32771, 32772, 0,
                                     57669}));
    EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
    EXPECT_EQ(frame->Commands().ButtonAction(57601)->toolTip(), "データファイルのインポート");
    EXPECT_EQ(toolBar->widgetForAction(toolBar->actions().back()),
              static_cast<QWidget*>(frame->SearchBox()))
        << "the search field at the right end";
    EXPECT_EQ(frame->SearchBox()->placeholderText(), QStringLiteral("検索"));
}

TEST_F(MainFrameTest, StatusBarHasTheMessagePaneAndFiveIndicators) {
    auto frame = CreateFrameIn(QStringLiteral("Japanese"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QStatusBar* statusBar = frame->StatusBar();
    ASSERT_NE(statusBar, nullptr);
    EXPECT_EQ(statusBar->currentMessage(), "レディ");

    QList<QLabel*> panes = statusBar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    std::sort(panes.begin(), panes.end(),
              [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    QStringList names;
    for (const QLabel* pane : panes) {
        names << pane->objectName();
        EXPECT_TRUE(pane->isVisible()) << pane->objectName().toStdString();
    }
    EXPECT_EQ(names, (QStringList{"pane59142", "pane59137", "pane59138", "pane59139", "pane101"}));

    frame->SetRowCountText(QStringLiteral("12"));
    EXPECT_EQ(frame->RowCountText(), "12");
    EXPECT_EQ(panes.back()->text(), "12");
}

TEST_F(MainFrameTest, MessagePaneReturnsToTheIdleTextAfterAStatusTip) {
    auto frame = CreateFrameIn(QStringLiteral("Japanese"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // What a toolbar button sends while the pointer passes over it, and when it leaves.
    QStatusTipEvent enter(frame->Commands().ButtonAction(57601)->statusTip());
    QApplication::sendEvent(frame.get(), &enter);
    EXPECT_EQ(frame->StatusBar()->currentMessage(), "データファイルのインポート");
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(frame.get(), &leave);
    EXPECT_EQ(frame->StatusBar()->currentMessage(), "レディ");
}

TEST_F(MainFrameTest, ADialogClosingBringsBackTheIdleText) {
    auto frame = CreateFrameIn(QStringLiteral("Japanese"), Catalogue::Shipped);
    ASSERT_NE(frame, nullptr);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // The button's tip is up when its click opens a dialog; the pointer then leaves the button
    // inside the dialog, so no event takes the tip away.
    QStatusTipEvent enter(frame->Commands().ButtonAction(1015)->statusTip());
    QApplication::sendEvent(frame.get(), &enter);
    ASSERT_EQ(frame->StatusBar()->currentMessage(), "削除");
    QDialog dialog(frame.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.accept();
    EXPECT_EQ(frame->StatusBar()->currentMessage(), "レディ");
}

TEST_F(MainFrameTest, AboutIsInTheHelpMenuAndOpensTheAboutBox) {
    SetLanguage(QStringLiteral("English"));
    PutCatalogue(Catalogue::Shipped);
    PutLanguageFile(QStringLiteral("en"));
    CAddrConfigApp app(ProgramFolder(), StartUpContext());
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    QAction* about = app.MainFrame()->Commands().MenuAction(framework::ID_APP_ABOUT);
    EXPECT_EQ(about->text(), "&About Brevia...");
    const QList<QAction*> bar = app.MainFrame()->menuBar()->actions();
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_TRUE(bar.back()->menu()->actions().contains(about)) << "in the Help menu";
    QString title;
    QStringList texts;
    m_dialogs.QueueStep([&](framework::ModalDialog& dialog) {
        title = dialog.windowTitle();
        for (const char* name : {"version", "qtVersion", "copyright", "licence"}) {
            const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            texts << (label != nullptr ? label->text() : QString());
        }
        framework::PressOk(dialog);
    });
    about->trigger();
    EXPECT_EQ(title, "About Brevia");
    EXPECT_EQ(texts,
              (QStringList{"Version 1.30", QStringLiteral("Qt ") + qVersion(),
                           QString::fromUtf8("Copyright \u00A9 2026-2027 the Brevia developers"),
                           "MIT License"}));
    app.ExitInstance();
}

TEST_F(MainFrameTest, CodePageFollowsTheLanguageAndNoListFont) {
    struct Case {
        const char* language;
        std::uint32_t languageId;
        std::uint32_t codePage;
    };
    const Case cases[] = {
        {"Japanese", 1041, 932}, {"TChinese", 1028, 950}, {"English", 1033, 1252},
        {"German", 1031, 1252},  {"French", 1036, 1252},  {"Spanish", 1034, 1252},
        {"Italian", 1040, 1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        auto frame = CreateFrameIn(QString::fromLatin1(c.language), Catalogue::Shipped);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Context().languageId, c.languageId);
        EXPECT_EQ(frame->Context().codePage, c.codePage);
        EXPECT_EQ(platform::CodePage(), c.codePage);
        EXPECT_FALSE(frame->Context().listFont.has_value());
    }
}

TEST_F(MainFrameTest, ListFontOnlyForTheCentralEuropeanCodePage) {
    const std::optional<QFont> font = app::ListFontFor(1250);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->family(), "Arial");
    EXPECT_EQ(font->pixelSize(), 11);
    EXPECT_FALSE(font->italic());
    EXPECT_FALSE(font->underline());
    EXPECT_FALSE(font->strikeOut());
    EXPECT_EQ(font->weight(), QFont::Normal);
    for (std::uint32_t codePage : {1252u, 932u, 950u, 1251u, 0u}) {
        EXPECT_FALSE(app::ListFontFor(codePage).has_value()) << codePage;
    }
}

TEST_F(MainFrameTest, HelpPathFromInstallPathElseTheProgramFolder) {
    struct Case {
        QStringList settings;
        bool withSettings;
        std::string folder;  // empty: the program folder
    };
    const Case cases[] = {
        {{"Language=English", "InstallPath=/opt/halvorn/brevia"}, true, "/opt/halvorn/brevia"},
        {{"Language=English"}, true, ""},
        {{}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.join(u',').toStdString());
        if (c.withSettings) {
            WriteSettings(c.settings);
        } else {
            RemoveSettings();
        }
        PutCatalogue(Catalogue::Shipped);
        auto frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        const std::string folder = c.folder.empty() ? ProgramFolder().toStdString() : c.folder;
        EXPECT_EQ(frame->m_helpPath, folder + "/BREVIA.hlp>BrevM");
    }
}

}  // namespace
