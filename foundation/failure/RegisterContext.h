#pragma once

// The registers that a called function must find unchanged when it returns on x86-64,
// saved so that execution can later go on from the save as if the saving call returned
// once more: the callee-saved registers, the stack pointer after the return and the
// return address. A catch frame's jump context and a cooperative thread's switch context
// hold them in this one layout; the offsets serve the assembly that saves and resumes.

#define VELMORA_CONTEXT_RBP 0
#define VELMORA_CONTEXT_RBX 8
#define VELMORA_CONTEXT_R12 16
#define VELMORA_CONTEXT_R13 24
#define VELMORA_CONTEXT_R14 32
#define VELMORA_CONTEXT_R15 40
#define VELMORA_CONTEXT_RSP 48
#define VELMORA_CONTEXT_RIP 56
#define VELMORA_CONTEXT_SIZE 64

#ifdef __ASSEMBLER__
// clang-format off

// Saves the registers into the context at \context, as seen right after a call: the
// return address is at (%rsp). Clobbers \scratch.
.macro SAVE_REGISTER_CONTEXT context, scratch
    movq %rbp, VELMORA_CONTEXT_RBP(\context)
    movq %rbx, VELMORA_CONTEXT_RBX(\context)
    movq %r12, VELMORA_CONTEXT_R12(\context)
    movq %r13, VELMORA_CONTEXT_R13(\context)
    movq %r14, VELMORA_CONTEXT_R14(\context)
    movq %r15, VELMORA_CONTEXT_R15(\context)
    leaq 8(%rsp), \scratch
    movq \scratch, VELMORA_CONTEXT_RSP(\context)
    movq (%rsp), \scratch
    movq \scratch, VELMORA_CONTEXT_RIP(\context)
.endm

// Loads the registers of the context at \context and goes on at its return address.
.macro RESUME_REGISTER_CONTEXT context
    movq VELMORA_CONTEXT_RBP(\context), %rbp
    movq VELMORA_CONTEXT_RBX(\context), %rbx
    movq VELMORA_CONTEXT_R12(\context), %r12
    movq VELMORA_CONTEXT_R13(\context), %r13
    movq VELMORA_CONTEXT_R14(\context), %r14
    movq VELMORA_CONTEXT_R15(\context), %r15
    movq VELMORA_CONTEXT_RSP(\context), %rsp
    jmpq *VELMORA_CONTEXT_RIP(\context)
.endm

// clang-format on
#else

#include <cstddef>
#include <cstdint>

struct RegisterContext {
    uint64_t rbp;
    uint64_t rbx;
    uint64_t r12;
    uint64_t r13;
    uint64_t r14;
    uint64_t r15;
    uint64_t rsp;
    uint64_t rip;
};

static_assert(offsetof(RegisterContext, rbp) == VELMORA_CONTEXT_RBP);
static_assert(offsetof(RegisterContext, rbx) == VELMORA_CONTEXT_RBX);
static_assert(offsetof(RegisterContext, r12) == VELMORA_CONTEXT_R12);
static_assert(offsetof(RegisterContext, r13) == VELMORA_CONTEXT_R13);
static_assert(offsetof(RegisterContext, r14) == VELMORA_CONTEXT_R14);
static_assert(offsetof(RegisterContext, r15) == VELMORA_CONTEXT_R15);
static_assert(offsetof(RegisterContext, rsp) == VELMORA_CONTEXT_RSP);
static_assert(offsetof(RegisterContext, rip) == VELMORA_CONTEXT_RIP);
static_assert(sizeof(RegisterContext) == VELMORA_CONTEXT_SIZE);

#endif
