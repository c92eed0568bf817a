#pragma once
#include <cstdint>
#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"
#include "scene/transform/Transform.h"

class RStream;

// A camera position the user named: the name and a transform of its own. Stored as the
// transform's old matrix ('ma  ') and hot point ('hp  ') beside the name ('nm  '), under
// the generic tag; any tag reads it.
class TNamedPosition : public RStreamable {
public:
    TNamedPosition();
    TNamedPosition(const RString& name, const TTransform& transform);

    void GetName(RString& name) const { name.Assign(name_); }
    const TTransform& GetTransform() const { return *transform_; }

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

private:
    RString31 name_;
    std::unique_ptr<TTransform> transform_;
};

// A scene's named positions, which it owns. Added ones go in name order ignoring case; a
// file's come in its own order. Stored as one 'CPos' block when there is at least one.
class TNamedPositions : public RStreamable {
public:
    TNamedPositions() = default;
    TNamedPositions(const TNamedPositions&) = delete;
    TNamedPositions& operator=(const TNamedPositions&) = delete;
    ~TNamedPositions() override;

    static constexpr uint32_t kTag = FourCharCode("CPos");

    // Before the first position whose name sorts after it ignoring case, else last.
    void Add(std::unique_ptr<TNamedPosition> position);
    // Index from 1; an index out of range does nothing.
    void Delete(int32_t index);
    TNamedPosition* GetInd(int32_t index) const {
        return static_cast<TNamedPosition*>(positions_.At(index));
    }
    int32_t GetCount() const { return positions_.Count(); }
    // Replaces the positions with copies of the source's.
    void CopyFrom(const TNamedPositions& source);

    // The block after its tag: each entry appended whatever its tag.
    void ReadFrom(RStream& stream) override;
    // Nothing without positions.
    void WriteTo(RStream& stream) override;
    void ReadListItem(uint32_t tag, RStream& stream, PointerList* list) override;
    void WriteListItem(uint32_t tag, RStream& stream, PointerList* list, int32_t index) override;

private:
    void Clear();

    PointerList positions_;
};
