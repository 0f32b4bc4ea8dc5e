#include <ostream>

#include "book/DataFile.h"
#include "book/JoinedBook.h"
#include "cli/BookFiles.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"

namespace cli {

// The editor's Apply step on its own: two working copies back into one data file, written with
// the editor's own code so that the two can never disagree.
int RunJoin(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, {}, parsed, error)) {
        return context.UsageError("join: " + error);
    }
    if (parsed.positional.size() != 3) {
        return context.UsageError("join needs MAIL, PC and OUT");
    }
    const std::string& mail = parsed.positional[0];
    const std::string& pc = parsed.positional[1];
    const std::string& out = parsed.positional[2];
    for (const std::string* input : {&mail, &pc}) {
        if (!IsReadableInput(*input)) {
            return context.UsageError(CannotReadText(*input));
        }
        if (IsSameFile(*input, out)) {
            return context.UsageError("join: OUT names an input file");
        }
    }
    // Copies that hold nothing are the sides of an empty book, which Apply writes as the header.
    const std::string emptySide = book::HeaderText(book::EditionOf(context.options.languageId));
    if (!WriteJoinedBook(mail, pc, out, &error, {}, nullptr, emptySide)) {
        return context.Failure(error);
    }
    return kExitOk;
}

}  // namespace cli
