#include "framework/CodePageLineEdit.h"

#include <limits>

#include <QFocusEvent>
#include <QValidator>

#include "framework/ControlText.h"
#include "platform/ProcessLocale.h"

namespace framework {

// The rules run as the edit's validator, which sees every change before it is shown: typing, input
// methods, paste, drop and undo alike. The inserted part is what lies between the common head and
// tail of the accepted text and the new one.
class CodePageLineEdit::EntryRules : public QValidator {
public:
    explicit EntryRules(CodePageLineEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& pos) const override {
        const QString& before = m_edit->m_accepted;
        if (m_edit->m_bypass || input == before) {
            return Acceptable;
        }
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype head = 0;
        while (head < shorter && before[head] == input[head]) {
            ++head;
        }
        if (head > 0 && head < input.size() && input[head].isLowSurrogate()) {
            --head;
        }
        qsizetype tail = 0;
        while (tail < shorter - head &&
               before[before.size() - 1 - tail] == input[input.size() - 1 - tail]) {
            ++tail;
        }
        if (tail > 0 && input[input.size() - tail].isLowSurrogate()) {
            --tail;
        }
        const QString inserted = input.mid(head, input.size() - head - tail);
        const QString kept = input.left(head) + input.right(tail);

        const std::uint32_t codePage = platform::CodePage();
        const std::size_t limit = m_edit->m_byteLimit == 0 ? std::numeric_limits<std::size_t>::max()
                                                           : m_edit->m_byteLimit;
        const std::size_t used = ControlTextByteLength(kept, codePage);
        std::size_t room = used >= limit ? 0 : limit - used;
        qsizetype fits = 0;
        while (fits < inserted.size()) {
            const qsizetype units = CharUnitsAt(inserted, fits);
            if (m_edit->m_digitsOnly && (inserted[fits] < u'0' || inserted[fits] > u'9')) {
                break;
            }
            const std::size_t bytes = CharByteLength(inserted.mid(fits, units), codePage);
            if (bytes == 0 || bytes > room) {
                break;
            }
            room -= bytes;
            fits += units;
        }
        if (fits == inserted.size()) {
            return Acceptable;
        }
        if (fits == 0) {
            // QLineEdit puts the text back as it was, undo history included.
            return Invalid;
        }
        input = input.left(head) + inserted.left(fits) + input.right(tail);
        pos = static_cast<int>(head + fits);
        return Acceptable;
    }

private:
    CodePageLineEdit* m_edit;
};

CodePageLineEdit::CodePageLineEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new EntryRules(this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_accepted = text; });
}

CodePageLineEdit::~CodePageLineEdit() = default;

void CodePageLineEdit::SetTextWhole(const QString& text) {
    m_bypass = true;
    setText(text);
    m_bypass = false;
    m_accepted = text;
    // A text longer than the field shows its beginning, as a Windows edit does.
    setCursorPosition(0);
}

void CodePageLineEdit::SelectAllFromStart() {
    // Selected backwards, so that the cursor, and with it the part shown, stays at the beginning.
    setSelection(static_cast<int>(text().size()), -static_cast<int>(text().size()));
}

void CodePageLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Tab selects the whole text; the field then still shows its beginning.
    if (!text().isEmpty() && selectedText() == text()) {
        SelectAllFromStart();
    }
}

}  // namespace framework
