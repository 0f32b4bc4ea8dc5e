#include <memory>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include "platform/LanguageResources.h"

namespace {

// Icons need a GUI application; it runs on the offscreen platform so no display is touched.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[32] = "language_resources_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const kGui =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

std::vector<QString> ShippedImages() {
    std::vector<QString> paths;
    for (int id : {platform::kProgramIconId, 137, 139, 143, 144}) {
        paths.push_back(platform::IconPath(id));
    }
    for (int id : platform::kMainToolbar) {
        if (id != 0) {
            paths.push_back(platform::ToolbarImagePath(id));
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
