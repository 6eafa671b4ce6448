/* interruptCall and farCall: call a DOS or BIOS service with the registers
 * of a Registers record (platform/interrupt_call.h) and store back what it
 * returns.
 *
 * Both load the same registers and differ only in how they reach the
 * service, so they share one body that calls a two-instruction trampoline:
 * an INT whose vector byte is patched in, or a far call through a pointer.
 * Arguments arrive in EAX and EDX (-mregparm=3). The services may change
 * BP (some video BIOSes do) and ES; both are given back, and so is DS,
 * which the record may set for the call. */
        .code16
        .set REG_AX, 0
        .set REG_BX, 2
        .set REG_CX, 4
        .set REG_DX, 6
        .set REG_SI, 8
        .set REG_DI, 10
        .set REG_ES, 12
        .set REG_DS, 14
        .set REG_FLAGS, 16

        .section .text.interruptCall,"ax",@progbits
        .globl interruptCall
        .globl farCall

/* EAX: vector number, EDX: the record. */
interruptCall:
        movb    %al, softwareVector
        jmp     1f              /* a jump empties the prefetch queue of the changed byte */
1:      movw    $softwareInterrupt, %ax
        jmp     callService

/* EAX: the far routine (offset in the low half, segment in the high half),
 * EDX: the record. */
farCall:
        movl    %eax, farRoutine
        movw    $farRoutineCall, %ax

callService:
        movw    %ax, trampoline
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        pushl   %edx
        pushw   REG_DS(%edx)
        movw    REG_ES(%edx), %es
        movw    REG_AX(%edx), %ax
        movw    REG_BX(%edx), %bx
        movw    REG_CX(%edx), %cx
        movw    REG_SI(%edx), %si
        movw    REG_DI(%edx), %di
        movw    REG_DX(%edx), %dx
        popw    %ds
        callw   *%cs:trampoline
        pushfw
        movl    2(%esp), %ebp   /* the record, through SS: the viewer's segment */
        movw    %ax, REG_AX(%ebp)
        movw    %bx, REG_BX(%ebp)
        movw    %cx, REG_CX(%ebp)
        movw    %dx, REG_DX(%ebp)
        movw    %si, REG_SI(%ebp)
        movw    %di, REG_DI(%ebp)
        movw    %es, REG_ES(%ebp)
        popw    REG_FLAGS(%ebp)
        popl    %edx
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

softwareInterrupt:
        .byte   0xCD            /* INT imm8 */
softwareVector:
        .byte   0
        retw

farRoutineCall:
        lcallw  *%cs:farRoutine
        retw

        .balign 2
trampoline:
        .word   0
farRoutine:
        .long   0
