// Register switch between cooperative threads; see ContextSwitch.h.

    .text

// void SwitchStacks(SwitchContext* save /* rdi */, const SwitchContext* resume /* rsi */)
    .globl SwitchStacks
    .type SwitchStacks, @function
    .p2align 4
SwitchStacks:
    .cfi_startproc
    movq (%rsp), %rax
    leaq 8(%rsp), %rdx
    movq %rbx, 0(%rdi)
    movq %rbp, 8(%rdi)
    movq %r12, 16(%rdi)
    movq %r13, 24(%rdi)
    movq %r14, 32(%rdi)
    movq %r15, 40(%rdi)
    movq %rdx, 48(%rdi)
    movq %rax, 56(%rdi)
    movq 0(%rsi), %rbx
    movq 8(%rsi), %rbp
    movq 16(%rsi), %r12
    movq 24(%rsi), %r13
    movq 32(%rsi), %r14
    movq 40(%rsi), %r15
    movq 48(%rsi), %rsp
    jmpq *56(%rsi)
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
