#pragma once
#include <cstdint>

// The register switch between cooperative threads. A context holds what a called
// function must find unchanged when it returns on x86-64: the callee-saved registers,
// the stack pointer after the return and the return address. SwitchStacks saves the
// caller's context and resumes another one; it returns when someone resumes the saved
// context. The floating-point control words are not switched: the program never
// changes them.
struct SwitchContext {
    uint64_t rbx;
    uint64_t rbp;
    uint64_t r12;
    uint64_t r13;
    uint64_t r14;
    uint64_t r15;
    uint64_t rsp;
    uint64_t rip;
};
static_assert(sizeof(SwitchContext) == 64, "a switch context fills a catch frame's jump context");

extern "C" void SwitchStacks(SwitchContext* save, const SwitchContext* resume);

// Entered by the first resume of a prepared context: calls the entry with the
// argument on the new stack. The entry must never return.
extern "C" void ThreadStartStub();

using ThreadEntryFunction = void (*)(void* argument);

// Prepares a context that starts entry(argument) on a stack whose highest address is
// stackTop (16-byte aligned).
inline void PrepareSwitchContext(SwitchContext* context, void* stackTop, ThreadEntryFunction entry,
                                 void* argument) {
    *context = SwitchContext{};
    context->rbx = reinterpret_cast<uint64_t>(argument);
    context->r12 = reinterpret_cast<uint64_t>(entry);
    context->rsp = reinterpret_cast<uint64_t>(stackTop);
    context->rip = reinterpret_cast<uint64_t>(&ThreadStartStub);
}
