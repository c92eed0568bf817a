#include "foundation/threads/ThreadList.h"

#include "foundation/threads/RWorkerThread.h"

bool ThreadList::Contains(const RWorkerThread* thread) const {
    return thread->links.list == this;
}

void ThreadList::PushBack(RWorkerThread* thread) {
    thread->links = {this, last, nullptr};
    if (last != nullptr)
        last->links.next = thread;
    else
        first = thread;
    last = thread;
}

void ThreadList::PushFront(RWorkerThread* thread) {
    thread->links = {this, nullptr, first};
    if (first != nullptr)
        first->links.previous = thread;
    else
        last = thread;
    first = thread;
}

void ThreadList::Remove(RWorkerThread* thread) {
    if (!Contains(thread)) return;
    ThreadListLinks& links = thread->links;
    if (links.previous != nullptr)
        links.previous->links.next = links.next;
    else
        first = links.next;
    if (links.next != nullptr)
        links.next->links.previous = links.previous;
    else
        last = links.previous;
    links = {};
}

RWorkerThread* ThreadList::PopFront() {
    RWorkerThread* thread = first;
    if (thread != nullptr) Remove(thread);
    return thread;
}

void ThreadList::MoveToBack(RWorkerThread* thread) {
    if (thread->links.list != nullptr) thread->links.list->Remove(thread);
    PushBack(thread);
}
