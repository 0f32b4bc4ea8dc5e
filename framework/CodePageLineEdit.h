#pragma once

#include <cstddef>

#include <QLineEdit>
#include <QString>

// A line edit that takes only what the process code page can represent, and no more bytes than its
// limit: the entry limit of the Windows edit control, counted in code-page bytes, so that a
// double-byte character takes two. Typing that would break either rule is refused; pasted or
// dropped text is cut before the first character that does not fit. Text put in by the program
// (SetTextWhole) is shown whole.
namespace framework {

class CodePageLineEdit : public QLineEdit {
public:
    explicit CodePageLineEdit(QWidget* parent = nullptr);
    ~CodePageLineEdit() override;

    // 0 means no byte limit; characters the code page lacks are refused either way.
    void SetByteLimit(std::size_t bytes) { m_byteLimit = bytes; }
    std::size_t ByteLimit() const { return m_byteLimit; }
    // Only the digits 0 to 9 (the number style of the Windows edit control), for typing and
    // pasting alike.
    void SetDigitsOnly(bool digitsOnly) { m_digitsOnly = digitsOnly; }
    bool DigitsOnly() const { return m_digitsOnly; }

    // As setText, without the entry rules, showing the text's beginning. QLineEdit::setText is held
    // to them like a paste.
    void SetTextWhole(const QString& text);
    // Selects the whole text with the cursor, and the part shown, at its beginning.
    void SelectAllFromStart();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    class EntryRules;
    friend class EntryRules;

    std::size_t m_byteLimit = 0;
    bool m_digitsOnly = false;
    QString m_accepted;  // the text after the last change that the rules let through
    bool m_bypass = false;
};

}  // namespace framework
