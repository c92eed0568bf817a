// Saving and resuming a jump context, the first 64 bytes of a catch frame: eight words,
// rbp, rbx, r12-r15, the stack pointer after the return and the return address.

    .text

    .globl KVDLLsetjmp
    .type KVDLLsetjmp, @function
KVDLLsetjmp:
    movq %rbp, 0(%rdi)
    movq %rbx, 8(%rdi)
    movq %r12, 16(%rdi)
    movq %r13, 24(%rdi)
    movq %r14, 32(%rdi)
    movq %r15, 40(%rdi)
    leaq 8(%rsp), %rdx
    movq %rdx, 48(%rdi)
    movq (%rsp), %rdx
    movq %rdx, 56(%rdi)
    xorl %eax, %eax
    ret
    .size KVDLLsetjmp, .-KVDLLsetjmp

// ResumeJumpContext(frame, value): returns from that KVDLLsetjmp call once more, with
// value (1 when value is 0).
    .globl ResumeJumpContext
    .hidden ResumeJumpContext
    .type ResumeJumpContext, @function
ResumeJumpContext:
    movl %esi, %eax
    movl $1, %edx
    testl %eax, %eax
    cmovzl %edx, %eax
    movq 0(%rdi), %rbp
    movq 8(%rdi), %rbx
    movq 16(%rdi), %r12
    movq 24(%rdi), %r13
    movq 32(%rdi), %r14
    movq 40(%rdi), %r15
    movq 48(%rdi), %rsp
    jmpq *56(%rdi)
    .size ResumeJumpContext, .-ResumeJumpContext

    .section .note.GNU-stack,"",@progbits
