/* timerTickEntry: the INT 1Ch handler installed during a timed hold
 * (platform/timer_entry.h). */
        .code16
        .section .text.timerTickEntry,"ax",@progbits
        .globl timerTickEntry
timerTickEntry:
        sti                     /* let other interrupts in, as a tick handler should */
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cli
        movw    %ss, interruptedSs
        movl    %esp, interruptedEsp
        movw    %ax, %ss
        movl    $tickStackTop, %esp
        sti
        cld
        calll   timerTickHook
        cli
        movw    interruptedSs, %ss
        movl    interruptedEsp, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        iret

        .section .bss.timerTickEntry,"aw",@nobits
        .balign 4
interruptedEsp:
        .skip   4
interruptedSs:
        .skip   2
        .balign 4
tickStack:
        .skip   256
tickStackTop:
