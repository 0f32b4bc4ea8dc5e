#pragma once

#include <cstdint>

#include <QStringList>
class QWidget;

namespace ui {

struct UiContext;

// The message-box convention every report to the operator follows: in Traditional Chinese the
// program's own texts, in every other language the catalogue's, with the error or the notice
// caption, owned by the dialog open, else the context's main window.
enum class MessageKind {
    Error,   // caption 214
    Notice,  // caption 215, also for questions
};

// Shows message `number` with the flags of the caller and returns the answer. 1001 and 1002 get
// their insert (the book's 100, the group's 30).
int ShowAppMessage(const UiContext& context, std::uint32_t number, MessageKind kind, unsigned flags,
                   QWidget* owner = nullptr);

// The same with the catalogue's text in every language, Traditional Chinese included, for the few
// reports that never had a built-in text.
int ShowCatalogueMessage(const UiContext& context, std::uint32_t number, MessageKind kind,
                         unsigned flags, QWidget* owner = nullptr);

// The same with the inserts %1, %2, ... of a report that names what it is about.
int ShowCatalogueMessage(const UiContext& context, std::uint32_t number, const QStringList& inserts,
                         MessageKind kind, unsigned flags, QWidget* owner = nullptr);

// The insert the two limit messages carry.
std::int32_t MessageInsertFor(std::uint32_t number);

}  // namespace ui
