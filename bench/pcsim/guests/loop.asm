; A tight loop: N times (N from the command tail) 65536 rounds of DEC CX /
; JNZ, then exit.
        org     100h
        mov     si, 81h
        call    next_number
        mov     bx, ax
.outer: xor     cx, cx
.inner: dec     cx
        jnz     .inner
        dec     bx
        jnz     .outer
        mov     ax, 4C00h
        int     21h
%include "routines.inc"
