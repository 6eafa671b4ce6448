; Takes over the timer interrupt (INT 8) with a handler that counts ticks
; and returns without chaining to the BIOS. Command tail: 0 the handler
; never ends the interrupt at the controller, 1 it does, 2 as 0 and then
; the program halts. Waits 10 x 65536 rounds of a loop, puts the vector
; back, prints the count and exits with code 0.
%include "dos.inc"
        org     100h
        mov     si, 81h
        call    next_number
        mov     [mode], al
        take_vector 08h, hook, old
        sti
        mov     bx, 10
.outer: xor     cx, cx
.inner: dec     cx
        jnz     .inner
        dec     bx
        jnz     .outer
        cmp     byte [mode], 2
        jne     .done
        hlt
.done:  restore_vector 08h, old
        mov     ax, [count]
        call    print_hex16
        exit    0

hook:   inc     word [cs:count]
        cmp     byte [cs:mode], 1
        jne     .return
        push    ax
        mov     al, 20h
        out     20h, al
        pop     ax
.return:
        iret
%include "routines.inc"
old:    dd      0
count:  dw      0
mode:   db      0
