#pragma once
#include <cstdint>

// A doubly linked list threaded through links (previous, next, linked) that LinksOf(item)
// finds for each item, so that appending, removing and moving an item to the end take no
// search and no allocation. The list owns nothing.
template <typename T, auto LinksOf>
class IntrusiveList {
public:
    T* First() const { return first_; }
    T* Last() const { return last_; }
    static T* Next(T* item) { return LinksOf(*item).next; }
    int32_t Count() const { return count_; }
    static bool Contains(T* item) { return LinksOf(*item).linked; }

    void Append(T* item) {
        auto& links = LinksOf(*item);
        links.previous = last_;
        links.next = nullptr;
        links.linked = true;
        if (last_ != nullptr)
            LinksOf(*last_).next = item;
        else
            first_ = item;
        last_ = item;
        ++count_;
    }

    // Nothing for an item not in the list.
    void Remove(T* item) {
        auto& links = LinksOf(*item);
        if (!links.linked) return;
        if (links.previous != nullptr)
            LinksOf(*links.previous).next = links.next;
        else
            first_ = links.next;
        if (links.next != nullptr)
            LinksOf(*links.next).previous = links.previous;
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
