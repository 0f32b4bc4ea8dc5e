#include <QApplication>

#include "app/CAddrConfigApp.h"
#include "app/EndingSignals.h"
#include "app/UiSetup.h"
#include "platform/DataFolder.h"
#include "platform/LanguageResources.h"
#include "program/StartView.h"

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Halvorn"));
    QApplication::setApplicationName(QStringLiteral("Brevia"));

    // The catalogue, the language file and the help: beside the program, or under its prefix.
    const QString programFolder = QString::fromStdString(platform::ProgramDataFolder());
    platform::LanguageResources resources;
    resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource));
    // The one interface context every window and dialog is made with; it also loads the language
    // file of the interface language.
    app::UiSetup ui(resources, programFolder);

    CAddrConfigApp app(programFolder, ui.Context(), StartView);
    if (!app.InitApplication()) {
        return app.StartRefused() ? 1 : 0;  // 0: another copy runs and its window was raised
    }
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    app::InstallEndingSignals(
        [&app](int signalNumber) { app.EndWithoutQuestion(128 + signalNumber); });
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
