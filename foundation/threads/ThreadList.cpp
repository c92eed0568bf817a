/*
 * Keeps worker threads in a doubly linked list whose links live in the threads themselves, so
 * nothing is allocated.
 */
#include "foundation/threads/ThreadList.h"

#include "foundation/threads/RWorkerThread.h"

bool ThreadList::Contains(const RWorkerThread* thread) const {
    return thread->links_.list == this;
}

// The thread must be on no list, because its old links are overwritten without mending its former
// neighbours.
void ThreadList::PushBack(RWorkerThread* thread) {
    thread->links_ = {this, last_, nullptr};
    if (last_ != nullptr)
        last_->links_.next = thread;
    else
        first_ = thread;
    last_ = thread;
}

void ThreadList::PushFront(RWorkerThread* thread) {
    thread->links_ = {this, nullptr, first_};
    if (first_ != nullptr)
        first_->links_.previous = thread;
    else
        last_ = thread;
    first_ = thread;
}

void ThreadList::Remove(RWorkerThread* thread) {
    if (!Contains(thread)) return;
    ThreadListLinks& links = thread->links_;
    if (links.previous != nullptr)
        links.previous->links_.next = links.next;
    else
        first_ = links.next;
    if (links.next != nullptr)
        links.next->links_.previous = links.previous;
    else
        last_ = links.previous;
    // Clearing the list pointer makes Contains answer false, so a second Remove does nothing.
    links = {};
}

RWorkerThread* ThreadList::PopFront() {
    RWorkerThread* thread = first_;
    if (thread != nullptr) Remove(thread);
    return thread;
}

void ThreadList::MoveToBack(RWorkerThread* thread) {
    // Unlinking comes first because PushBack overwrites the links; this also holds when the old
    // list is this one.
    if (thread->links_.list != nullptr) thread->links_.list->Remove(thread);
    PushBack(thread);
}
