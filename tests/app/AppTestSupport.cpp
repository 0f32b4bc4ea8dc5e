#include "AppTestSupport.h"

#include <cstdlib>

#include <QFile>

#include "platform/SharedMemoryBlock.h"
#include "support/ByteFiles.h"

namespace apptest {

using testsupport::CopyFile;
using testsupport::WriteBytes;

QByteArray TaggedCatalogue() {
    struct Language {
        int id;
        const char* tag;
    };
    constexpr Language kLanguages[] = {{1033, "en"}, {1041, "ja"}, {1031, "de"},
                                       {1036, "fr"}, {1040, "it"}, {1028, "tw"}};
    constexpr int kNumbers[] = {100, 101, 102, 200, 214, 215, 312, 1000, 1005, 1013, 1019};
    QByteArray text = "# test catalogue\n";
    for (const Language& language : kLanguages) {
        text += "[" + QByteArray::number(language.id) + "]\n";
        for (int number : kNumbers) {
            text += QByteArray::number(number) + "=" + language.tag + "-" +
                    QByteArray::number(number) + "\n";
        }
        for (int number : {1001, 1002}) {
            text += QByteArray::number(number) + "=" + language.tag + "-" +
                    QByteArray::number(number) + " %1\n";
        }
    }
    return text;
}

AppTest::AppTest()
    : m_sandbox("brv-app"),
      m_lcAll("LC_ALL", "C"),
      m_lcMessages("LC_MESSAGES", std::nullopt),
      m_lang("LANG", std::nullopt) {}

void AppTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(m_sandbox.Enter());
    UseNewSettingsFolder();
    m_resources = platform::LanguageResources();
}

void AppTest::TearDown() {
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    m_sandbox.Leave();
    GuiTest::TearDown();
}

void AppTest::UseNewSettingsFolder() {
    m_sandbox.UseSettingsFolder(
        m_sandbox.Path(QStringLiteral("settings/%1").arg(++m_settingsRound)));
}

void AppTest::WriteSettings(const QStringList& lines) {
    UseNewSettingsFolder();
    m_sandbox.WriteSettings(lines);
}

void AppTest::PutCatalogue(Catalogue catalogue) {
    const QString target = ProgramFolder() + QStringLiteral("/BrevMsg");
    QFile::remove(target);
    switch (catalogue) {
        case Catalogue::None:
            break;
        case Catalogue::Tagged:
            WriteBytes(target, TaggedCatalogue());
            break;
        case Catalogue::Shipped:
            CopyFile(BinFile(QStringLiteral("BrevMsg")), target);
            break;
    }
}

void AppTest::PutLanguageFile(const QString& code) {
    CopyFile(BinFile(QStringLiteral("lang/brevLC.%1.txt").arg(code)),
             ProgramFolder() + QStringLiteral("/brevLC"));
}

void AppTest::SetLocaleVariable(const char* variable, const char* value) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        ::unsetenv(name);
    }
    ::setenv(variable, value, 1);
}

ui::UiContext& AppTest::StartUpContext() {
    m_resources = platform::LanguageResources();
    EXPECT_TRUE(m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
    m_resources.LoadLanguageFileFrom(ProgramFolder());
    m_setups.push_back(std::make_unique<app::UiSetup>(m_resources, ProgramFolder()));
    return m_setups.back()->Context();
}

std::unique_ptr<CMainFrame> AppTest::CreateFrame() {
    auto frame = std::make_unique<CMainFrame>(StartUpContext(), ProgramFolder());
    frame->OnCreate();
    return frame;
}

std::unique_ptr<CMainFrame> AppTest::CreateFrameIn(const QString& language, Catalogue catalogue) {
    SetLanguage(language);
    PutCatalogue(catalogue);
    return CreateFrame();
}

QProcessEnvironment AppTest::ChildEnvironment() const {
    QProcessEnvironment env = m_sandbox.ChildEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString key = QString::fromLatin1(name);
        if (const char* value = std::getenv(name); value != nullptr) {
            env.insert(key, QString::fromLocal8Bit(value));
        } else {
            env.remove(key);
        }
    }
    return env;
}

}  // namespace apptest
