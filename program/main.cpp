#include <QApplication>

#include "app/CAddrConfigApp.h"
#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "platform/ModulePath.h"
#include "view/CAddrConfigView.h"

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Halvorn"));
    QApplication::setApplicationName(QStringLiteral("Brevia"));

    CAddrConfigApp app(QString::fromStdString(platform::ExecutableFolder()),
                       [](CAddrConfigDoc& document, CMainFrame& frame) {
                           auto* view = new CAddrConfigView(document, &frame);
                           frame.setCentralWidget(view);
                           document.SetDeleteRowCallback(
                               [view](std::int32_t regNo) { view->DeleteRowByNumber(regNo); });
                           view->OnInitialUpdate();
                           view->ConnectCommands();
                       });
    if (!app.InitApplication()) {
        return 0;  // another copy runs; its window was raised
    }
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
