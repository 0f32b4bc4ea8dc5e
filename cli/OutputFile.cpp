#include "cli/OutputFile.h"

#include <optional>

#include "platform/AtomicFile.h"
#include "platform/FilePlace.h"

namespace cli {

bool WriteOutputFile(const std::string& target, std::string_view bytes, std::string& error) {
    const std::optional<platform::FilePlace> place = platform::FilePlace::OfName(target, &error);
    return place &&
           platform::ReplaceFileAtomically(*place, bytes, platform::ReplaceMode::OwnerOnly, &error);
}

}  // namespace cli
