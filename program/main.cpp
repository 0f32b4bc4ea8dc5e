#include <QApplication>

#include "app/CAddrConfigApp.h"
#include "platform/ModulePath.h"

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Halvorn"));
    QApplication::setApplicationName(QStringLiteral("Brevia"));

    CAddrConfigApp app(QString::fromStdString(platform::ExecutableFolder()));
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
