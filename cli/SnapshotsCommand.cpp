// The snapshots the editor kept of a book before it replaced it, newest first: one line each with
// the time (UTC), the user, the entry counts of the mail and the PC side and the file's name.
// Nothing is ever removed here.

#include <optional>
#include <ostream>

#include "book/Snapshots.h"
#include "cli/Command.h"
#include "cli/ExitCode.h"
#include "platform/FilePlace.h"

namespace cli {
namespace {

std::string CountText(int count) {
    return count < 0 ? "?" : std::to_string(count);
}

}  // namespace

int RunSnapshots(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, {}, parsed, error)) {
        return context.UsageError("snapshots: " + error);
    }
    if (parsed.positional.size() != 1) {
        return context.UsageError("snapshots needs exactly one BOOK");
    }
    // The book's place as the editor finds it: its snapshots lie beside the file it replaces.
    const std::optional<platform::FilePlace> book =
        platform::FilePlace::Resolve(parsed.positional.front(), &error);
    if (!book) {
        return context.UsageError(error);
    }
    const std::optional<std::vector<book::SnapshotInfo>> snapshots =
        book::ListBookSnapshots(*book, book::EditionOf(context.options.languageId), &error);
    if (!snapshots) {
        return context.Failure("cannot list the snapshots: " + error);
    }
    for (const book::SnapshotInfo& snapshot : *snapshots) {
        context.out << snapshot.time << '\t' << snapshot.user << '\t'
                    << CountText(snapshot.mailEntries) << '\t' << CountText(snapshot.pcEntries)
                    << '\t' << snapshot.fileName << '\n';
    }
    return kExitOk;
}

}  // namespace cli
