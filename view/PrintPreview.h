#pragma once

#include <functional>

#include <QString>

class CAddrConfigView;
class QPrintPreviewDialog;
class QWidget;

namespace framework {
class ListControl;
}

// The print preview of the list the view shows (File > Print Preview): the pages Print prints,
// painted by the same routine (PaintList), from which the operator may print them.

// Tests take the preview dialog instead of it being run; an empty function puts the real run
// back. Returns the one it replaces.
using PrintPreviewAnswer = std::function<void(QPrintPreviewDialog& dialog)>;
PrintPreviewAnswer SetPrintPreviewAnswer(PrintPreviewAnswer answer);

// Shows the preview of `list` under `heading`; true when the operator printed from it.
bool PreviewList(const framework::ListControl& list, const QString& heading, QWidget* parent);

// The command: the side shown, under its name.
bool PreviewShownList(CAddrConfigView& view);
