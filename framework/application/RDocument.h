#pragma once
#include "foundation/events/RCommandContext.h"

class RString;
class RView;
class RWindow;

// What views call on the document they show. The documents of the framework implement
// it; a view tells its document when it joins and leaves it.
class RDocument : public RViewDocumentBase {
public:
    virtual void AddView(RView* view) = 0;
    virtual void RemoveView(RView* view) = 0;
    // The selection of one of the document's views changed.
    virtual void SelectionChanged(RObject* source) = 0;

    // The document's windows: a window joins and leaves its document's list.
    virtual void AddWindow(RWindow*) {}
    virtual void RemoveWindow(RWindow*) {}
    // The title that windows show as their title parameter; empty for none.
    virtual void GetTitle(RString* title);
    // Closes the document with its windows.
    virtual void Close() {}
    // Closes one of the document's windows (the document may ask to save first).
    virtual void CloseWindowOf(RWindow* window);
};
