#include "app/StartRefusal.h"

#include <pwd.h>

#include <QDateTime>

#include "framework/MessageBox.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"

namespace app {
namespace {

QString UserName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr && entry->pw_name != nullptr ? QString::fromLocal8Bit(entry->pw_name)
                                                         : QString::number(uid);
}

}  // namespace

RefusalMessage RefusalMessageFor(const EditLockRefusal& refusal) {
    const QString folder = QString::fromLocal8Bit(refusal.folder.c_str());
    switch (refusal.reason) {
        case EditLockRefusal::Reason::Held:
            if (refusal.holder && refusal.holder->since) {
                // Digits in the order of every language alike, so the text keeps one script.
                const QString since = QDateTime::fromSecsSinceEpoch(*refusal.holder->since)
                                          .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                return {ui::message::kEditedBy, {UserName(refusal.holder->uid), since}};
            }
            return {ui::message::kEditedElsewhere, {}};
        case EditLockRefusal::Reason::NotAllowed:
            return {ui::message::kNotAllowed,
                    {folder, QString::fromLocal8Bit(refusal.group.c_str())}};
        case EditLockRefusal::Reason::Unsafe:
            break;
    }
    return {ui::message::kUnsafeFolder, {folder}};
}

void ShowStartRefusal(const ui::UiContext& context, const EditLockRefusal& refusal) {
    const RefusalMessage message = RefusalMessageFor(refusal);
    ui::ShowCatalogueMessage(context, message.number, message.inserts, ui::MessageKind::Error,
                             framework::MB_OK);
}

}  // namespace app
