#pragma once

#include <functional>

#include <QString>
#include <QUndoCommand>

// The names of the steps on the undo stack, as string resources ("New "%1"", "Import of a data
// file").
inline constexpr int kNewStep = 2104;
inline constexpr int kEditStep = 2105;
inline constexpr int kDeleteStep = 2106;
inline constexpr int kPasteStep = 2107;
inline constexpr int kCsvImportStep = 2108;
inline constexpr int kImportStep = 2109;
inline constexpr int kRestoreStep = 2110;

// One change of the book on the undo stack. The change is made before it is pushed, so the push
// itself redoes nothing; undo and redo then put back the states kept on either side of it.
class BookChange : public QUndoCommand {
public:
    BookChange(const QString& text, std::function<void()> undo, std::function<void()> redo)
        : QUndoCommand(text), m_undo(std::move(undo)), m_redo(std::move(redo)) {}

    void undo() override { m_undo(); }
    void redo() override {
        if (m_pushed) {
            m_redo();
        }
        m_pushed = true;
    }

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
    bool m_pushed = false;
};
