#include "foundation/threads/RThreadScheduler.h"

#include <initializer_list>
#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/timers/Ticks.h"

namespace {

enum SwitchRequest : int32_t { kNoRequest = 0, kProgramNext = 1, kReadyThreadNext = 2 };

RThreadScheduler* gThreadScheduler = nullptr;
int32_t gTimeSlice = 20;

// A stack request below the minimum; the scheduler gets the smallest stack of ours.
constexpr uint32_t kSchedulerStackRequest = 8192;

void EnterScheduler(void* argument) {
    EnterNewThreadStack();
    static_cast<RThreadScheduler*>(argument)->Run();
    __builtin_trap();
}

// The body runs under the thread's outermost catch frame; nothing thrown may leave
// this stack, since there is no caller below to catch it.
void RunWorkerBody(RWorkerThread* thread) {
    CatchFrame frame;
    try {
        thread->Run();
    } catch (const FailureException& failure) {
        if (failure.code != kNoFailure && failure.code != kFailThreadKilled)
            thread->ReportFailure(failure.code, failure.message);
    } catch (const std::bad_alloc&) {
        thread->ReportFailure(kFailOutOfMemory, 0);
    } catch (...) {
        thread->ReportFailure(kFailGeneral, 0);
    }
}

}  // namespace

RThreadScheduler* GetThreadScheduler() {
    return gThreadScheduler;
}

void SetTimeSlice(int32_t ticks) {
    gTimeSlice = ticks;
}

int32_t GetTimeSlice() {
    return gTimeSlice;
}

// First code of every worker, entered at its first turn.
void StartThread(void* argument) {
    EnterNewThreadStack();
    auto* thread = static_cast<RWorkerThread*>(argument);
    thread->SwitchIn();
    if (!thread->killed_) RunWorkerBody(thread);
    gTopHandler = thread->outsideTopHandler_;
    GetThreadScheduler()->FinishCurrent(thread);
}

RThreadScheduler::RThreadScheduler() : RThread("main", nullptr, kSchedulerStackRequest) {
    gThreadScheduler = this;
}

RThreadScheduler::~RThreadScheduler() {
    delete programThread_;
    if (gThreadScheduler == this) gThreadScheduler = nullptr;
}

void RThreadScheduler::Start() {
    // A view thread without a view of its own: it gets back the view it had focused
    // whenever a worker drew elsewhere meanwhile.
    programThread_ = new RViewThread("pr", nullptr, 0, nullptr, nullptr, nullptr);
    PrepareStart(EnterScheduler, this);
    programThread_->SwitchOut();
    SwitchThreadContext(programThread_, this);
    programThread_->SwitchIn();
}

void RThreadScheduler::Run() {
    for (;;) {
        if (WorkerTurnIsDue())
            RunWorkerTurn();
        else
            RunProgramTurn();
        DeleteFinished();
    }
}

bool RThreadScheduler::WorkerTurnIsDue() const {
    if (ready_.IsEmpty() || switchRequest_ == kProgramNext) return false;
    // The scheduler was resumed just now: the tick of that switch is the time.
    return switchRequest_ == kReadyThreadNext ||
           TickIsBefore(GetLastSwitchTick(), programReturnTick_);
}

void RThreadScheduler::RunWorkerTurn() {
    switchRequest_ = kNoRequest;
    RWorkerThread* thread = ready_.PopFront();
    current_ = thread;
    SwitchThreadContext(this, thread);
    // Still current: it yielded, rather than finishing or suspending itself.
    if (current_ == thread) ready_.PushBack(thread);
    current_ = nullptr;
}

void RThreadScheduler::RunProgramTurn() {
    switchRequest_ = kNoRequest;
    current_ = programThread_;
    SwitchThreadContext(this, programThread_);
    current_ = nullptr;
    programReturnTick_ = GetLastSwitchTick() + static_cast<uint32_t>(gTimeSlice);
}

void RThreadScheduler::DeleteFinished() {
    while (RWorkerThread* thread = finished_.PopFront()) delete thread;
}

void RThreadScheduler::FinishCurrent(RWorkerThread* thread) {
    current_ = nullptr;
    finished_.PushBack(thread);
    LeaveThreadForGood(thread, this);
}

void RThreadScheduler::AddThread(RWorkerThread* thread) {
    uint8_t* stack = thread->GetStackBlock();
    if (stack == nullptr || thread == programThread_ || FindThreadByStack(stack) != nullptr) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    thread->PrepareStart(StartThread, thread);
    // SwitchOut leaves the creator's chain in place, as after any switch away from the
    // thread.
    thread->PrepareFirstRun();
    thread->SwitchOut();
    ready_.PushBack(thread);
}

RWorkerThread* RThreadScheduler::FindThread(int32_t id) const {
    if (current_ != nullptr && current_->GetID() == id) return current_;
    for (const ThreadList* list : {&ready_, &suspended_, &finished_})
        for (RWorkerThread* thread = list->First(); thread; thread = thread->links_.next)
            if (thread->GetID() == id) return thread;
    return nullptr;
}

RWorkerThread* RThreadScheduler::FindThreadByStack(const void* stackBlock) const {
    if (current_ != nullptr && current_->GetStackBlock() == stackBlock) return current_;
    for (const ThreadList* list : {&ready_, &suspended_, &finished_})
        for (RWorkerThread* thread = list->First(); thread; thread = thread->links_.next)
            if (thread->GetStackBlock() == stackBlock) return thread;
    return nullptr;
}

void RThreadScheduler::RequestSwitch(RWorkerThread* thread) {
    if (thread == nullptr) {
        switchRequest_ = kProgramNext;
        return;
    }
    if (!ready_.Contains(thread)) {
        RaiseFailure(kFailThreadKilled, 0);
        return;
    }
    ready_.Remove(thread);
    ready_.PushFront(thread);
    switchRequest_ = kReadyThreadNext;
}

void RThreadScheduler::KillThread(RWorkerThread* thread, int32_t message) {
    if (thread == programThread_ || finished_.Contains(thread)) return;
    if (thread == current_) {
        thread->MarkKilled(message);
        thread->killAcknowledged_ = 1;
        RaiseFailure(kFailThreadKilled, message);
        return;
    }
    if (suspended_.Contains(thread)) ready_.MoveToBack(thread);
    thread->MarkKilled(message);
    RequestSwitch(thread);
    int32_t id = thread->GetID();
    // The killer waits beside the other threads until the killed one has unwound.
    RWorkerThread* killer = current_;
    while (killer != nullptr && FindThread(id) != nullptr) killer->SwitchToScheduler();
}

void RThreadScheduler::SuspendThread(RWorkerThread* thread) {
    if (thread == programThread_) return;
    if (thread == current_)
        thread->SuspendSelf();
    else if (ready_.Contains(thread))
        suspended_.MoveToBack(thread);
}

void RThreadScheduler::SuspendCurrent() {
    RWorkerThread* thread = current_;
    if (thread == nullptr || thread == programThread_) return;
    current_ = nullptr;
    suspended_.PushBack(thread);
    thread->SwitchToScheduler();
}

void RThreadScheduler::ResumeThread(RWorkerThread* thread) {
    if (suspended_.Contains(thread)) ready_.MoveToBack(thread);
}
