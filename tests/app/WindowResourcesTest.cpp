#include "app/WindowResources.h"

#include <vector>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include "platform/LanguageResources.h"
#include "resources/LanguageResourcesTestSupport.h"
#include "ui/ListContextMenu.h"
#include "ui/RowIcons.h"

namespace {

using app::MenuEntry;
using platform::ResourceTexts;

// The title keys and the command ids of the menu, walked the way a menu builder walks it.
void WalkMainMenu(QSet<QString>& popupKeys, QSet<QString>& commandKeys) {
    std::vector<int> path;       // positions of the open popups
    std::vector<int> positions;  // next item position in each open popup
    int topPosition = 0;
    for (const MenuEntry& entry : app::kMainMenu) {
        int& position = positions.empty() ? topPosition : positions.back();
        switch (entry.kind) {
            case MenuEntry::Popup: {
                path.push_back(position++);
                positions.push_back(0);
                QString key = "menu/128";
                for (int step : path) {
                    key += '/' + QString::number(step);
                }
                popupKeys.insert(key);
                break;
            }
            case MenuEntry::End:
                ASSERT_FALSE(path.empty());
                path.pop_back();
                positions.pop_back();
                break;
            case MenuEntry::Command:
                commandKeys.insert("command/" + QString::number(entry.commandId));
                ++position;
                break;
            case MenuEntry::Separator:
                ++position;
                break;
        }
    }
    EXPECT_TRUE(path.empty()) << "a popup is left open";
}

TEST(ShippedBaseTexts, CoverTheMenuAndToolbarAndNothingElse) {
    const ResourceTexts base = LoadShippedBase();

    QSet<QString> popupKeys;
    QSet<QString> commandKeys;
    WalkMainMenu(popupKeys, commandKeys);
    // The list's context menu carries the texts of its commands too.
    for (int id : ui::kListContextCommands) {
        commandKeys.insert("command/" + QString::number(id));
    }
    ExpectSameKeys(KeysWithPrefix(base, "menu/"), popupKeys);
    ExpectSameKeys(KeysWithPrefix(base, "command/"), commandKeys);

    QSet<QString> toolbarKeys;
    for (int id : app::kMainToolbar) {
        if (id != app::kToolbarSeparator) {
            toolbarKeys.insert("toolbar/" + QString::number(id));
        }
    }
    ExpectSameKeys(KeysWithPrefix(base, "toolbar/"), toolbarKeys);
}

std::vector<QString> ShippedImages() {
    std::vector<QString> paths;
    for (int id : {app::kProgramIconId, 137, 139, 143, 144}) {
        paths.push_back(ui::IconPath(id));
    }
    for (int id : app::kMainToolbar) {
        if (id != app::kToolbarSeparator) {
            paths.push_back(app::ToolbarImagePath(id));
        }
    }
    return paths;
}

// Share of pixels that are not fully transparent: an image that loads but draws nothing, or
// fills its whole square, is no icon.
double CoveredShare(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            covered += qAlpha(argb.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return static_cast<double>(covered) / (argb.width() * argb.height());
}

TEST(ShippedImages, EveryIconAndToolbarImageDrawsAt16And32Pixels) {
    QSet<QByteArray> looks;
    for (const QString& path : ShippedImages()) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFile::exists(path));
        const QIcon icon(path);
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 32}) {
            SCOPED_TRACE(size);
            const QPixmap fromIcon = icon.pixmap(QSize(size, size));
            ASSERT_FALSE(fromIcon.isNull());
            EXPECT_EQ(fromIcon.size(), QSize(size, size));
            const double share = CoveredShare(fromIcon.toImage());
            EXPECT_GT(share, 0.15);
            EXPECT_LT(share, 1.0);

            const QPixmap scaled = QPixmap(path).scaled(size, size);
            EXPECT_FALSE(scaled.isNull());
        }
        // No two images are the same picture.
        const QImage image = icon.pixmap(QSize(32, 32)).toImage();
        const QByteArray bits(reinterpret_cast<const char*>(image.constBits()),
                              image.sizeInBytes());
        EXPECT_FALSE(looks.contains(bits));
        looks.insert(bits);
    }
}

}  // namespace
