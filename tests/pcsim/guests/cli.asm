; Counts ticks with an INT 1Ch hook while it keeps interrupts disabled for
; 40 x 65536 rounds of a loop, then enables them for a few instructions.
; Prints the ticks its hook saw and the BIOS tick count, and exits 0.
%include "dos.inc"
        org     100h
        mov     ax, 351Ch
        int     21h
        mov     [old], bx
        mov     [old + 2], es
        mov     dx, hook
        mov     ax, 251Ch
        int     21h
        cli
        mov     bx, 40
.outer: xor     cx, cx
.inner: dec     cx
        jnz     .inner
        dec     bx
        jnz     .outer
        sti
        nop
        nop
        cli
        push    ds
        lds     dx, [old]
        mov     ax, 251Ch
        int     21h
        pop     ds
        sti
        mov     ax, [count]
        call    print_hex16
        call    print_space
        xor     ax, ax
        mov     es, ax
        mov     ax, [es:46Ch]
        call    print_hex16
        exit    0
hook:   inc     word [cs:count]
        iret
%include "routines.inc"
old:    dd      0
count:  dw      0
