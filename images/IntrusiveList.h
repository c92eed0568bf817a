#pragma once
#include <cstdint>

// A doubly linked list threaded through a Links member of its items (previous, next,
// linked), so that appending, removing and moving an item to the end take no search and
// no allocation. The list owns nothing.
template <typename T, auto Links>
class IntrusiveList {
public:
    T* First() const { return first_; }
    T* Last() const { return last_; }
    static T* Next(const T* item) { return (item->*Links).next; }
    int32_t Count() const { return count_; }
    bool Contains(const T* item) const { return (item->*Links).linked; }

    void Append(T* item) {
        auto& links = item->*Links;
        links.previous = last_;
        links.next = nullptr;
        links.linked = true;
        if (last_ != nullptr)
            (last_->*Links).next = item;
        else
            first_ = item;
        last_ = item;
        ++count_;
    }

    // Nothing for an item not in the list.
    void Remove(T* item) {
        auto& links = item->*Links;
        if (!links.linked) return;
        if (links.previous != nullptr)
            (links.previous->*Links).next = links.next;
        else
            first_ = links.next;
        if (links.next != nullptr)
            (links.next->*Links).previous = links.previous;
        else
            last_ = links.previous;
        links = {};
        --count_;
    }

    // Moves the item to the end, adding it when absent.
    void MoveToEnd(T* item) {
        if (last_ == item) return;
        Remove(item);
        Append(item);
    }

private:
    T* first_ = nullptr;
    T* last_ = nullptr;
    int32_t count_ = 0;
};
