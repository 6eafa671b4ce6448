; Hooks the timer interrupt (INT 8, chaining to the BIOS) and records where
; each tick interrupted the program, until 40 ticks have come, in a loop
; that either reloads SS (tail 0) or opens interrupts with STI (tail 1).
; An interrupt right behind MOV SS or STI breaks the rule that those hold
; interrupts off for one more instruction. Prints the ticks that broke it
; and the ticks taken behind the instruction after, and exits with the
; number of broken ones.
%include "dos.inc"
        org     100h
        mov     si, 81h
        call    next_number
        mov     [mode], al
        take_vector 08h, hook, old

        cmp     byte [mode], 0
        jne     sti_loop
ss_loop:    mov     ax, ss
        mov     ss, ax
after_ss:
        nop
after_ss_next:
        cmp     word [ticks], 40
        jb      ss_loop
        jmp     done
sti_loop:   cli
        nop
        sti
after_sti:
        nop
after_sti_next:
        cmp     word [ticks], 40
        jb      sti_loop

done:   restore_vector 08h, old
        mov     ax, [broken]
        call    print_hex16
        call    print_space
        mov     ax, [behind]
        call    print_hex16
        mov     al, [broken]
        mov     ah, 4Ch
        int     21h

hook:   push    bp
        mov     bp, sp
        push    ax
        mov     ax, [bp + 2]            ; where the tick interrupted
        cmp     ax, after_ss
        je      .broken
        cmp     ax, after_sti
        je      .broken
        cmp     ax, after_ss_next
        je      .behind
        cmp     ax, after_sti_next
        je      .behind
        jmp     .count
.broken:
        inc     word [cs:broken]
        jmp     .count
.behind:
        inc     word [cs:behind]
.count: inc     word [cs:ticks]
        pop     ax
        pop     bp
        jmp     far [cs:old]

%include "routines.inc"
old:    dd      0
ticks:  dw      0
broken: dw      0
behind: dw      0
mode:   db      0
