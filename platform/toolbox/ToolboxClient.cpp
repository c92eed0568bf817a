/*
 * Routes the toolbox's questions to the installed client, or to a default object when none is
 * installed.
 */
#include "platform/toolbox/ToolboxClient.h"

#include "foundation/events/ViewInterface.h"
#include "foundation/strings/RString.h"

namespace {

RToolboxClient defaultClient;
RToolboxClient* installedClient = nullptr;

}  // namespace

void RToolboxClient::GetProgramFolder(RString& folder) {
    folder.AssignNulTerminated("");
}

void RToolboxClient::ClearFocus() {
    SetFocusedView(nullptr);
}

RToolboxClient& GetToolboxClient() {
    return installedClient != nullptr ? *installedClient : defaultClient;
}

void SetToolboxClient(RToolboxClient* client) {
    // Only the pointer is stored, so the client must outlive its installation; install null before
    // destroying it.
    installedClient = client;
}
