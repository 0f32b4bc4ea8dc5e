#include "app/WindowResources.h"

namespace app {

QString ToolbarImagePath(int commandId) {
    return QStringLiteral(":/brevia/icons/tool-%1.svg").arg(commandId);
}

}  // namespace app
