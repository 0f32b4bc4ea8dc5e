#include "platform/OutputFile.h"

#include <optional>

#include "platform/AtomicFile.h"
#include "platform/FilePlace.h"

namespace platform {

bool WriteOutputFile(const std::string& target, std::string_view bytes, std::string& error) {
    const std::optional<FilePlace> place = FilePlace::OfName(target, &error);
    return place && ReplaceFileAtomically(*place, bytes, ReplaceMode::OwnerOnly, &error);
}

}  // namespace platform
