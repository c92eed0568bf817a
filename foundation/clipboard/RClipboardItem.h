#pragma once
#include <cstdint>

#include "foundation/memory/PooledObject.h"

class RViewInterface;

// The program's clipboard content: a four-character data type and the view that shows it
// (owned, deleted with the item; may be null). Export and import are hooks for items that
// reach other programs; the program's own items keep to themselves.
class RClipboardItem : public PooledObject {
public:
    static constexpr uint32_t kNoType = 0x20202020;  // four blanks

    RClipboardItem() = default;
    explicit RClipboardItem(uint32_t dataType, RViewInterface* view = nullptr)
        : dataType_(dataType), view_(view) {}
    virtual ~RClipboardItem();
    RClipboardItem(const RClipboardItem&) = delete;
    RClipboardItem& operator=(const RClipboardItem&) = delete;

    virtual void PrepareExport() {}
    virtual void Export(bool /*renderNow*/) {}
    virtual void Import() {}
    virtual bool HasType(uint32_t type) { return dataType_ == type; }

    uint32_t GetDataType() const { return dataType_; }
    RViewInterface* GetView() const { return view_; }
    // The item takes the view; a view it had before is deleted.
    void SetView(RViewInterface* view);
    // Gives the view up without deleting it.
    RViewInterface* ReleaseView();

private:
    uint32_t dataType_ = kNoType;
    RViewInterface* view_ = nullptr;
};
