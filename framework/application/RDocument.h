#pragma once
#include "foundation/events/RCommandContext.h"

class RView;

// What views call on the document they show. The documents of the framework implement
// it; a view tells its document when it joins and leaves it.
class RDocument : public RViewDocumentBase {
public:
    virtual void AddView(RView* view) = 0;
    virtual void RemoveView(RView* view) = 0;
    // The selection of one of the document's views changed.
    virtual void SelectionChanged(RObject* source) = 0;
};
