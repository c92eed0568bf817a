#pragma once
#include <cstdint>

#include "images/plugins/FormatRunners.h"

class TCommonDocument;
class TImage;
class TProgressView;

// Background operations of the image documents. Each long operation (reading, writing,
// a filter, a new size or depth) runs in a cooperative thread of its own, with a slot
// attached to that thread that holds the progress view of the document it works on, so
// that progress and cancel requests reach the right window even while several documents
// work at once.
//
// A body gets (thread ID, record). A non-zero ID means it runs in the background and must
// call EndImageOperation when it finishes, whatever the outcome.
using ImageOperationBody = void (*)(int32_t threadID, void* record);

// Every operation thread gets a stack of this size: 64-bit frames, the plug-ins' own
// frames and the sanitizers need far more than the 32 KB such threads used to ask for.
inline constexpr uint32_t kImageOperationStackSize = 256 * 1024;

// With a scheduler: a new thread with an empty slot, answering its ID. Without one the
// body runs at once with ID 0, and the answer is 1.
int32_t LaunchImageOperation(const char* name, uint32_t stackSize, ImageOperationBody body,
                             void* record);

// Inside an operation thread, stores the document's progress view in its slot.
void AttachProgressView(TCommonDocument* document);
// The view of the current thread's slot; null outside an operation thread.
TProgressView* GetOperationProgressView();
// Frees the current thread's slot and asks for the menus to be set up again.
void EndImageOperation();
// Whether the slot's document was asked to stop; the request is cleared by the answer.
bool IsOperationCancelled();

// The procedures handed to plug-ins (named apart from the plug-in block's own procedure
// types): the abort test and the progress, the yielding ones
// letting other threads run at most every 15 ticks. A failure while yielding (a killed
// thread) is raised again.
bool OperationAbortProc();
void OperationProgressProc(int32_t done, int32_t total);
void OperationProgressYieldProc(int32_t done, int32_t total);
// For other long loops: nothing without a progress view; a cancel request raises -128
// after the bar is cleared; else the progress, then a yield.
void ReportProgressOrCancel(int32_t done, int32_t total);
// The options of a format plug-in call on the image: the abort test yields only for images
// that allow it; the application's memory allowance.
FormatCallOptions FormatCallOptionsFor(const TImage& image, PlugInCallerProgress progress);
// Clears the slot's progress bar (when it has one).
void ClearOperationProgress(int32_t total);
