#include "view/PrintPreview.h"

#include <utility>

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "view/CAddrConfigView.h"
#include "view/PrintList.h"

namespace {

PrintPreviewAnswer& Answer() {
    static PrintPreviewAnswer answer;
    return answer;
}

}  // namespace

PrintPreviewAnswer SetPrintPreviewAnswer(PrintPreviewAnswer answer) {
    return std::exchange(Answer(), std::move(answer));
}

bool PreviewList(const framework::ListControl& list, const QString& heading, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpListPrinter(printer, heading);
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview and its own Print button go through the one painting of Print.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&list, &heading](QPrinter* target) { PaintList(*target, list, heading); });
    if (parent != nullptr && parent->window()->isVisible()) {
        // Pages are read best as large as the window they come from.
        dialog.resize(parent->window()->size());
    }
    if (Answer()) {
        Answer()(dialog);
        return dialog.result() == QDialog::Accepted;
    }
    return dialog.exec() == QDialog::Accepted;
}

bool PreviewShownList(CAddrConfigView& view) {
    return PreviewList(view.List(), ShownSideName(view), &view);
}
