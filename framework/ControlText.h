#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

class QWidget;

// The one crossing between the book's code-page bytes and the Unicode text of Qt controls.
namespace framework {

// Bytes that do not decode are shown as U+FFFD.
QString BytesToControlText(std::string_view bytes, std::uint32_t codePage);

// A character that the code page cannot represent becomes '?', as in the Windows conversion.
std::string ControlTextToBytes(const QString& text, std::uint32_t codePage);

// Bytes the text takes in the code page; a character it cannot represent counts as its '?'.
std::size_t ControlTextByteLength(const QString& text, std::uint32_t codePage);

// Bytes of one character, or 0 when the code page cannot represent it.
std::size_t CharByteLength(const QString& character, std::uint32_t codePage);

// Length in UTF-16 units (1 or 2) of the character that starts at `index`.
qsizetype CharUnitsAt(const QString& text, qsizetype index);

// Puts code-page bytes into an edit, label, button or combo box in the process code page. The
// bytes are remembered, so a control whose text was not changed gives back exactly these bytes,
// even where they do not decode.
void SetControlBytes(QWidget* control, std::string_view bytes);

// The control's text as bytes of the process code page.
std::string GetControlBytes(const QWidget* control);

// Plain text access for the same kinds of control.
void SetControlString(QWidget* control, const QString& text);
QString GetControlString(const QWidget* control);

}  // namespace framework
