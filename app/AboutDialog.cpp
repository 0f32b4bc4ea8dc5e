#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QtGlobal>

#include "app/WindowResources.h"
#include "platform/LanguageResources.h"
#include "ui/RowIcons.h"

CAboutDlg::CAboutDlg(const platform::LanguageResources& resources, QWidget* parent)
    : ModalDialog(parent) {
    setObjectName(QStringLiteral("dialog100"));
    SetWindowText(resources.DialogTitle(kDialogId));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(ui::IconPath(app::kProgramIconId)).pixmap(32, 32));
    auto* product = new QLabel(resources.Text(QStringLiteral("dialog/100/product")), this);
    product->setObjectName(QStringLiteral("product"));
    auto* version = new QLabel(QString::fromLatin1(kVersionText), this);
    version->setObjectName(QStringLiteral("version"));

    auto* qt = new QLabel(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), this);
    qt->setObjectName(QStringLiteral("qtVersion"));
    auto* copyright = new QLabel(QString::fromUtf8(kCopyrightText), this);
    copyright->setObjectName(QStringLiteral("copyright"));
    auto* licence = new QLabel(QString::fromLatin1(kLicenceText), this);
    licence->setObjectName(QStringLiteral("licence"));

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addWidget(qt);
    texts->addWidget(copyright);
    texts->addWidget(licence);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
