#pragma once

#include "program/StartView.h"

namespace testsupport {

// A view over the document in the window, made as the editor's start-up makes it.
inline CAddrConfigView* AttachView(CAddrConfigDoc& document, CMainFrame& frame) {
    return StartView(document, frame);
}

}  // namespace testsupport
