#pragma once
#include <cstdint>

#include "foundation/containers/SlotBlock.h"

// A growable list of pointers, indexes 1-based. Reads outside 1..count answer null,
// insertions and removals outside the valid range are ignored; only SetAt raises (-8).
// The list owns its block, not the items it points to.
class PointerList {
public:
    using Function = void (*)(void* item, void* userData);
    using Predicate = bool (*)(void* item, void* userData);
    using Mapping = void* (*)(void* item);
    using Disposer = void (*)(void* item);

    PointerList() = default;
    PointerList(PointerList&& other) noexcept;
    PointerList& operator=(PointerList&& other) noexcept;
    PointerList(const PointerList&) = delete;
    PointerList& operator=(const PointerList&) = delete;
    virtual ~PointerList() { FreeStorage(); }

    int32_t Count() const { return block_.count; }
    int32_t Capacity() const { return block_.capacity; }

    void* At(int32_t i) const { return i >= 1 && i <= block_.count ? Items()[i - 1] : nullptr; }
    void* First() const { return At(1); }
    void* Last() const { return At(block_.count); }
    template <typename T>
    T* FirstObject() const {
        return static_cast<T*>(First());
    }
    template <typename T>
    T* LastObject() const {
        return static_cast<T*>(Last());
    }

    void SetAt(int32_t i, void* item);
    // Extends the list with null entries up to i when needed, then stores the item.
    void SetAtGrowing(int32_t i, void* item);
    // Called after SetAtGrowing changed the list.
    virtual void DidChange() {}

    void InsertAt(int32_t i, void* item);
    void Append(void* item) { InsertAt(block_.count + 1, item); }
    void Push(void* item);
    // Inserts behind entry i; 0 inserts at the front.
    void InsertAfter(int32_t i, void* item);
    void InsertRange(const PointerList& other, int32_t first, int32_t n, int32_t at);

    void RemoveAt(int32_t i) { RemoveRange(i, 1); }
    void RemoveRange(int32_t i, int32_t n);
    void Remove(void* item) { RemoveAt(IndexOf(item)); }
    // Both answer null when the list is empty.
    void* PopFirst();
    void* PopLast();

    int32_t IndexOf(const void* item) const;

    // Visits indexes 1, 2, ... reading the count again before each call, so items
    // appended during the walk are visited too.
    void ForEach(Function function, void* userData) const;
    void* FindIf(Predicate predicate, void* userData) const;
    void RemoveIf(Predicate predicate, void* userData);
    void RemoveFirstIf(Predicate predicate, void* userData);

    PointerList Clone() const;
    PointerList Map(Mapping function) const;

    // Hands every item to the function in order and leaves the list empty. The list is
    // emptied first, so a disposer that removes its item from this list finds nothing to do.
    void DisposeAll(Disposer function);
    void DisposeAllWith(Disposer function) { DisposeAll(function); }
    // Removes item i and hands it to the function.
    void DisposeAt(Disposer function, int32_t i);

    void Clear() { block_.Free(); }
    // Releases the block before the list is discarded; the list is left empty.
    void FreeStorage() { block_.Free(); }
    // Reallocates to exactly n entries when the count is below n.
    void Reserve(int32_t n);
    void Grow() { block_.Grow(kStride); }

private:
    static constexpr uint32_t kStride = sizeof(void*);
    void** Items() const { return reinterpret_cast<void**>(block_.data); }

    SlotBlock block_;
};

// Walks a pointer list forwards or backwards by index. A backwards walk stays correct when
// the item just visited is removed.
class PointerListIterator {
public:
    PointerListIterator() = default;
    PointerListIterator(const PointerList* list, bool backwards, void* startItem = nullptr) {
        Init(list, backwards, startItem);
    }

    // Positions on the start item (a start item not in the list gives an empty walk), else
    // on the last entry when backwards, else on the first.
    void Init(const PointerList* list, bool backwards, void* startItem = nullptr);
    void* First() const;
    void* Next();
    bool More() const;
    int32_t Index() const { return index_; }

private:
    const PointerList* list_ = nullptr;
    int32_t index_ = 0;
    bool backwards_ = false;
};
