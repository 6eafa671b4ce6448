; Copies 30000 bytes within its own segment with REP MOVSB N times (N from
; the command tail), then exits.
        org     100h
        mov     si, 81h
        call    next_number
        mov     bx, ax
        push    cs
        pop     es
        cld
.again: mov     si, 1000h
        mov     di, 8000h
        mov     cx, copy_bytes
        rep     movsb
        dec     bx
        jnz     .again
        mov     ax, 4C00h
        int     21h
copy_bytes equ 30000
%include "routines.inc"
