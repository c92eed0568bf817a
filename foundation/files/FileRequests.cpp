/*
 * Shares one flag across requests; clearing it does not unmark a request that PollCancel already
 * marked.
 */
#include "foundation/files/FileRequests.h"

namespace {

bool gSkipAllFind = false;

}  // namespace

void RFindFileRequest::PollCancel() {
    if (gSkipAllFind) skipped = 1;
}

void SetFindSkipAll() {
    gSkipAllFind = true;
}

void ClearFindCancel() {
    gSkipAllFind = false;
}
