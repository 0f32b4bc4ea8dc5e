#pragma once

#include <memory>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "app/CMainFrame.h"
#include "app/UiSetup.h"
#include "framework/GuiTestSupport.h"
#include "platform/LanguageResources.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSandbox.h"

// Fixtures of the shell's tests: every test runs on folders and named objects of its own, so that
// it never meets the machine's settings, the real lock, window directory or shared memory block,
// nor another test.
namespace apptest {

using testsupport::BinFile;
using testsupport::ScopedEnvironment;

// Which catalogue the program folder gets.
enum class Catalogue {
    None,     // no BrevMsg at all
    Tagged,   // TaggedCatalogue(): texts that name their language and number
    Shipped,  // bin/BrevMsg as built
};

// A catalogue whose every text is "<tag>-<number>" ("en-200", "tw-1000"), with " %1" after the
// two limit messages, for the languages en (1033), ja (1041), de (1031), fr (1036), it (1040)
// and tw (1028). Spanish (1034) is left out on purpose: a language the catalogue lacks.
QByteArray TaggedCatalogue();

class AppTest : public guitest::GuiTest {
protected:
    AppTest();
    void SetUp() override;
    void TearDown() override;

    // Writes Halvorn/Brevia.conf with these lines under [General]; RemoveSettings takes it away
    // (the counterpart of a registry key that does not open). Each call moves to a new settings
    // folder: QSettings rereads a file only when its size or time changed, and a rewrite within
    // the same millisecond might change neither.
    void WriteSettings(const QStringList& lines);
    void RemoveSettings() { UseNewSettingsFolder(); }
    // Writes "Language=<name>".
    void SetLanguage(const QString& name) { WriteSettings({QStringLiteral("Language=") + name}); }

    void PutCatalogue(Catalogue catalogue);
    // Copies bin/lang/brevLC.<code>.txt into the program folder as brevLC.
    void PutLanguageFile(const QString& code);

    // One locale variable set, the other two cleared (the fixture puts all three back).
    void SetLocaleVariable(const char* variable, const char* value);

    // A main window created as start-up creates it (base texts and the program folder's language
    // file).
    std::unique_ptr<CMainFrame> CreateFrame();
    // The resource texts and the interface context as the program's main makes them, kept for the
    // whole test.
    ui::UiContext& StartUpContext();

    // The language's frame in one call: settings, catalogue, creation.
    std::unique_ptr<CMainFrame> CreateFrameIn(const QString& language, Catalogue catalogue);

    QString ProgramFolder() const { return m_sandbox.ProgramFolder(); }
    // The folder that holds Halvorn/Brevia.conf now.
    QString SettingsFolder() const { return m_sandbox.SettingsFolder(); }
    QString RuntimeFolder() const { return m_sandbox.RuntimeFolder(); }
    // The all-users root of the book: Halvorn/Brevia/address.dat below it.
    QString SharedFolder() const { return m_sandbox.AppDataRoot(); }

    // The environment for an editor process of this test: offscreen, and this test's folders and
    // names in place of the machine's.
    QProcessEnvironment ChildEnvironment() const;

    platform::LanguageResources m_resources;
    // The interface context of each frame made, kept for the whole test.
    std::vector<std::unique_ptr<app::UiSetup>> m_setups;

private:
    void UseNewSettingsFolder();

    testsupport::TestSandbox m_sandbox;
    int m_settingsRound = 0;
    ScopedEnvironment m_lcAll;
    ScopedEnvironment m_lcMessages;
    ScopedEnvironment m_lang;
};

}  // namespace apptest
