// Register switch between cooperative threads; see ContextSwitch.h.

#include "foundation/threads/ContextSwitch.h"

    .text

// void SwitchStacks(SwitchContext* save /* rdi */, const SwitchContext* resume /* rsi */)
    .globl SwitchStacks
    .type SwitchStacks, @function
    .p2align 4
SwitchStacks:
    .cfi_startproc
    SAVE_REGISTER_CONTEXT %rdi, %rdx
    stmxcsr VELMORA_SWITCH_MXCSR(%rdi)
    fnstcw VELMORA_SWITCH_X87_CONTROL(%rdi)
    ldmxcsr VELMORA_SWITCH_MXCSR(%rsi)
    fldcw VELMORA_SWITCH_X87_CONTROL(%rsi)
    RESUME_REGISTER_CONTEXT %rsi
    .cfi_endproc
    .size SwitchStacks, .-SwitchStacks

// First code on a new stack: the argument is in rbx, the entry in r12. The stack
// pointer is 16-byte aligned here, so the call leaves the entry the alignment every
// function expects. Unwinders stop here: there is no caller.
    .globl ThreadStartStub
    .type ThreadStartStub, @function
    .p2align 4
ThreadStartStub:
    .cfi_startproc
    .cfi_undefined rip
    xorl %ebp, %ebp
    movq %rbx, %rdi
    callq *%r12
    ud2
    .cfi_endproc
    .size ThreadStartStub, .-ThreadStartStub

    .section .note.GNU-stack, "", @progbits
