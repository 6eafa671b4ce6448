/* The entry of the viewer.
 *
 * DOS starts the program at image offset 0 with CS at the image, DS and ES
 * at the program segment prefix, and SS:SP at the top of the stack area.
 * The compiled viewer is 16-bit code that uses 386 registers and needs
 * CS = DS = ES = SS with the high half of ESP zero, so this code first makes
 * sure the processor is a 386 or later, using only 8086 instructions until
 * it knows, then sets the segments and the stack and enters runViewer. */
#undef i386                             /* a predefined macro of the compiler */
        .code16

        .section .entry,"ax",@progbits
        .globl entryJump
        .byte   0xE9                    /* JMP rel16 over the header and palette */
        .word   start - 3               /* linked at 0: the jump ends at offset 3 */

        .section .text.entry,"ax",@progbits
        .arch   i8086

/* The FLAGS test: bits 12-15 always read 1 on an 8086/8088 (and 80186),
 * always 0 on a 286 in real mode; a 386 can set bits 12-14 (IOPL, NT). */
        .set FLAGS_HIGH_BITS, 0xF000
        .set FLAGS_386_SETTABLE, 0x7000
        .set DOS_VECTOR, 0x21
        .set DOS_PRINT_STRING, 0x09
        .set DOS_EXIT_WITH_ONE, 0x4C01

start:
        pushf
        pop     %bx                     /* the flags as DOS gave them */
        mov     %bx, %ax
        and     $~FLAGS_HIGH_BITS, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $FLAGS_HIGH_BITS, %ax
        cmp     $FLAGS_HIGH_BITS, %ax
        je      processorTooOld         /* 8086, 8088, 80186 */
        mov     %bx, %ax
        or      $FLAGS_386_SETTABLE, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        push    %bx
        popf                            /* the original flags again */
        test    $FLAGS_386_SETTABLE, %ax
        jnz     processorFits           /* 386 or later */

processorTooOld:                        /* 286 */
        push    %cs
        pop     %ds
        mov     $processorMessage, %dx
        mov     $DOS_PRINT_STRING, %ah
        int     $DOS_VECTOR
        mov     $DOS_EXIT_WITH_ONE, %ax
        int     $DOS_VECTOR

        .arch   i386
processorFits:
        cli
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movl    $stackTop, %esp         /* zero-extended: the high half is 0 */
        sti
        cld
        calll   runViewer               /* never returns */

        .section .rodata.processorMessage,"a",@progbits
processorMessage:
        .ascii  "This picture needs a 386 or later processor.\r\n$"
