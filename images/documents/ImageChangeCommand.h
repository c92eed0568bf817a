#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"
#include "foundation/strings/FixedStrings.h"

class TImage;
class TImageDocument;
class TTarnoView;

// An image change: Do swaps the new image into the document and keeps the old one, Undo
// and Redo swap them again. Committing disposes the image the command holds when asked
// (the replaced one after Do, the new one after Undo); a command that cannot be undone
// has the replaced image disposed at once. The command owns the image it holds when it
// disposes on commit; otherwise whoever made the change keeps it. The palette words stay
// 0: the window exchanges no palette on this platform.
class TImageChangeCommand : public RCommand {
public:
    // An empty title keeps the document's title and makes the change notify nobody.
    TImageChangeCommand(int32_t number, TImageDocument* document, TImage* image,
                        const RString& title, int16_t zoom, bool disposeOnCommit);
    ~TImageChangeCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;
    void Commit() override;

    TImage* GetHeldImage() const { return image_; }

private:
    void Exchange();

    TImageDocument* document_;
    RString255 title_;
    uint32_t paletteWord1_ = 0;
    uint32_t paletteWord2_ = 0;
    TImage* image_;
    int16_t zoom_;
    uint8_t disposeOnCommit_;
};

// Shows an image view's window from the program thread while the reading thread, which
// posted it, waits suspended; then lets the thread go on.
class TShowImageCommand : public RCommand {
public:
    TShowImageCommand(TImageDocument* document, TTarnoView* view, int32_t threadID);
    void DoIt() override;

private:
    TTarnoView* view_;
    int32_t threadID_;
};
