#pragma once

class RWorkerThread;

// An intrusive list of worker threads: a thread is on at most one list at a time and
// knows which, so moves and membership tests take constant time.
class ThreadList {
public:
    bool IsEmpty() const { return first_ == nullptr; }
    RWorkerThread* First() const { return first_; }
    bool Contains(const RWorkerThread* thread) const;

    void PushBack(RWorkerThread* thread);
    void PushFront(RWorkerThread* thread);
    void Remove(RWorkerThread* thread);
    RWorkerThread* PopFront();

    // Moves the thread from whatever list holds it to the end of this one.
    void MoveToBack(RWorkerThread* thread);

private:
    RWorkerThread* first_ = nullptr;
    RWorkerThread* last_ = nullptr;
};

// The links every worker carries for the list that holds it.
struct ThreadListLinks {
    ThreadList* list = nullptr;
    RWorkerThread* previous = nullptr;
    RWorkerThread* next = nullptr;
};
