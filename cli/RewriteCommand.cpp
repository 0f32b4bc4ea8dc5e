#include <ostream>

#include "book/BookText.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "cli/BookFiles.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "platform/AtomicFile.h"

namespace cli {

int RunRewrite(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, {}, parsed, error)) {
        return context.UsageError("rewrite: " + error);
    }
    if (parsed.positional.size() != 2) {
        return context.UsageError("rewrite needs IN and OUT");
    }
    const std::string& in = parsed.positional[0];
    const std::string& out = parsed.positional[1];
    if (!IsReadableInput(in)) {
        return context.UsageError(CannotReadText(in));
    }
    if (IsSameFile(in, out)) {
        return context.UsageError("rewrite: OUT names the input file");
    }

    const book::Edition edition = book::EditionOf(context.options.languageId);
    book::BookText text;
    ReadBookText(in, std::nullopt, edition, text);
    if (const auto shared = SharedGroupNumbers(text.Entries()); !shared.empty()) {
        return context.Failure("a mail group and a PC group share number " +
                               std::to_string(shared.front()) +
                               "; rewriting would merge their members");
    }

    // One replacement of a complete new file, so that a kill at any moment leaves the old file
    // or the new one and nothing beside them; a missing target is made by the same rename.
    // The writer asks no group table: the members come from the text's own groups.
    book::GroupTable groups(edition);
    book::DataFile file(groups);
    file.SetMessageCallback(
        [&context](const std::string& message) { context.err << message << '\n'; });
    if (!platform::ReplaceFileAtomically(out, file.FormatBook(text))) {
        return context.Failure(CannotWriteText(out));
    }
    return kExitOk;
}

}  // namespace cli
