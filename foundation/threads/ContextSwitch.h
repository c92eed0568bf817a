#pragma once

// The register switch between cooperative threads. A switch context holds a register
// context (RegisterContext.h) and the floating-point control state, which code on a
// worker may change for itself (rounding, exception masks): the SSE control and status
// register and the x87 control word. SwitchStacks saves the caller's context and resumes
// another one; it returns when someone resumes the saved context.

#include "foundation/failure/RegisterContext.h"

#define VELMORA_SWITCH_MXCSR 64
#define VELMORA_SWITCH_X87_CONTROL 68

#ifndef __ASSEMBLER__

#include <cstddef>
#include <cstdint>

struct SwitchContext {
    RegisterContext registers;
    uint32_t mxcsr;
    uint16_t x87ControlWord;
};
static_assert(offsetof(SwitchContext, mxcsr) == VELMORA_SWITCH_MXCSR);
static_assert(offsetof(SwitchContext, x87ControlWord) == VELMORA_SWITCH_X87_CONTROL);

extern "C" void SwitchStacks(SwitchContext* save, const SwitchContext* resume);

// Entered by the first resume of a prepared context: calls the entry with the
// argument on the new stack. The entry must never return.
extern "C" void ThreadStartStub();

using ThreadEntryFunction = void (*)(void* argument);

// Prepares a context that starts entry(argument) on a stack whose highest address is
// stackTop (16-byte aligned). The new thread starts with the caller's floating-point
// control state.
inline void PrepareSwitchContext(SwitchContext* context, void* stackTop, ThreadEntryFunction entry,
                                 void* argument) {
    *context = SwitchContext{};
    context->registers.rbx = reinterpret_cast<uint64_t>(argument);
    context->registers.r12 = reinterpret_cast<uint64_t>(entry);
    context->registers.rsp = reinterpret_cast<uint64_t>(stackTop);
    context->registers.rip = reinterpret_cast<uint64_t>(&ThreadStartStub);
    __asm__("stmxcsr %0" : "=m"(context->mxcsr));
    __asm__("fnstcw %0" : "=m"(context->x87ControlWord));
}

#endif
