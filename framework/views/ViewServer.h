#pragma once
#include <cstdint>

#include "foundation/geometry/LongRect.h"

class RDocument;
class RObjectStream;
class RResourceFile;
class RResourceStream;
class RView;
class RWindow;

// Builds view trees from 'View' templates: a 16-bit count (ignored) and one root object
// in the object-stream encoding, whose record holds its subviews. The server reads from
// its own resource file when it has one, else from the current file, and from the files
// chained behind either.
class ViewServer {
public:
    // A stream over the template, owning its data; null when there is none. -5 when no
    // resource file is open at all.
    RResourceStream* GetViewResourceStream(int16_t resourceID);
    // The template's root tree added to the superview (when given) and moved by the
    // offset; null when the template is missing. A failure deletes what was read.
    RView* ReadViews(RView* superview, int16_t resourceID, const LongPoint& offset);
    RView* ReadViewTree(RObjectStream& stream, RView* superview, const LongPoint& offset);
    // ReadViews, then the document through the tree and the frames laid out; a missing
    // template raises -5 when required and answers null otherwise. A failure while
    // finishing deletes the tree. Builds nested inside it count towards the template
    // nesting limit (-1 beyond it).
    RView* CreateViews(RDocument* document, RView* superview, int16_t resourceID,
                       const LongPoint& offset, bool required);
    // A new window: its template number is the resource ID when the template says
    // '****', and its target is the subview its target identifier names. -5 when the
    // template is missing or its root is no window.
    RWindow* CreateViewsByID(int16_t resourceID, RDocument* document);
    // The two above with the file made the server's file and the current file for the
    // call; both are put back afterwards, also when a failure passes.
    RWindow* CreateViewsByIDFromFile(RResourceFile* file, int16_t resourceID, RDocument* document);
    RView* CreateViewsFromFile(RResourceFile* file, RDocument* document, RView* superview,
                               int16_t resourceID, const LongPoint& offset);

    RResourceFile* GetResourceFile() const { return file_; }
    void SetResourceFile(RResourceFile* file) { file_ = file; }

private:
    RResourceFile* file_ = nullptr;
};

ViewServer& GetViewServer();
