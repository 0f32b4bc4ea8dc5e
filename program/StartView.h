#pragma once

#include <cstdint>

#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "view/CAddrConfigView.h"

// Puts a view over the document into the window: the rows a delete takes away go from the list
// too, then the initial update, then the window's commands. The window owns the view. The editor's
// start-up and the tests that start a window make it the same way.
inline CAddrConfigView* StartView(CAddrConfigDoc& document, CMainFrame& frame) {
    auto* view = new CAddrConfigView(document, frame.Context(), frame, &frame);
    frame.setCentralWidget(view);
    document.SetDeleteRowCallback([view](std::int32_t regNo) { view->DeleteRowByNumber(regNo); });
    view->OnInitialUpdate();
    view->ConnectCommands();
    return view;
}
