#include "app/WindowPlacement.h"

#include <memory>

#include <QSettings>
#include <QWidget>

#include "platform/UserSettings.h"

namespace app {
namespace {

const QString kGeometryKey = QStringLiteral("MainWindow/geometry");

}  // namespace

void RestoreWindowPlacement(QWidget& window) {
    const std::unique_ptr<QSettings> settings = platform::OpenUserSettings();
    const QVariant kept = settings->value(kGeometryKey);
    if (kept.typeId() == QMetaType::QByteArray) {
        // False, with the window unchanged, for bytes that are no geometry.
        window.restoreGeometry(kept.toByteArray());
    }
}

void KeepWindowPlacement(const QWidget& window) {
    const std::unique_ptr<QSettings> settings = platform::OpenUserSettings();
    settings->setValue(kGeometryKey, window.saveGeometry());
}

}  // namespace app
