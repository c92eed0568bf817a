// Saving and resuming a jump context, the first 64 bytes of a catch frame.

#include "foundation/failure/RegisterContext.h"

    .text

    .globl KVDLLsetjmp
    .type KVDLLsetjmp, @function
KVDLLsetjmp:
    SAVE_REGISTER_CONTEXT %rdi, %rdx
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
    RESUME_REGISTER_CONTEXT %rdi
    .size ResumeJumpContext, .-ResumeJumpContext

    .section .note.GNU-stack,"",@progbits
