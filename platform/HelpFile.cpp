#include "platform/HelpFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/PathName.h"

namespace platform {
namespace {

// A help page larger than this is not searched for sections; it still opens.
constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;

QString TopicAnchor(std::uint32_t contextId) {
    return QStringLiteral("topic-%1").arg(contextId);
}

bool PageHasSection(const QString& pagePath, const QString& anchor) {
    QFile page(pagePath);
    if (!page.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = page.read(kMaxPageBytes).toLower();
    const QByteArray name = anchor.toLatin1();
    for (const char* attribute : {"id=", "name="}) {
        for (const char quote : {'"', '\''}) {
            if (text.contains(QByteArray(attribute) + quote + name + quote)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

HelpPathParts SplitHelpPath(const std::string& helpPath) {
    const std::string::size_type mark = helpPath.rfind('>');
    if (mark == std::string::npos || helpPath.find('/', mark) != std::string::npos) {
        return {helpPath, {}};
    }
    return {helpPath.substr(0, mark), helpPath.substr(mark + 1)};
}

std::string HelpIndexPath(const std::string& helpPath, const std::string& languageCode) {
    const std::string file = SplitHelpPath(helpPath).file;
    if (file.empty()) {
        return {};
    }
    const QDir folder(QString::fromStdString(FolderOf(file)));
    // Only a plain language code names a page: nothing in it may lead out of the help folder.
    const QString code = QString::fromStdString(languageCode);
    static const QRegularExpression plainCode(QStringLiteral("^[A-Za-z]{2,3}(_[A-Za-z]{2})?$"));
    if (plainCode.match(code).hasMatch()) {
        const QString page =
            folder.absoluteFilePath(QStringLiteral("help/index.%1.html").arg(code));
        if (QFileInfo(page).isFile()) {
            return QDir::cleanPath(page).toStdString();
        }
    }
    return QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("help/index.html")))
        .toStdString();
}

QUrl HelpTopicUrl(const std::string& helpPath, std::uint32_t contextId,
                  const std::string& languageCode, std::uint32_t fallbackContextId) {
    const QString page = QString::fromStdString(HelpIndexPath(helpPath, languageCode));
    if (page.isEmpty() || !QFileInfo(page).isFile()) {
        return {};
    }
    QUrl url = QUrl::fromLocalFile(page);
    for (const std::uint32_t topic : {contextId, fallbackContextId}) {
        if (topic != 0 && PageHasSection(page, TopicAnchor(topic))) {
            url.setFragment(TopicAnchor(topic));
            break;
        }
    }
    return url;
}

}  // namespace platform
