; Counts ticks with an INT 1Ch hook while it keeps interrupts disabled for
; 40 x 65536 rounds of a loop, then enables them for a few instructions.
; Prints the ticks its hook saw and the BIOS tick count, and exits 0.
%include "dos.inc"
        org     100h
        take_vector 1Ch, hook, old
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
        restore_vector 1Ch, old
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
