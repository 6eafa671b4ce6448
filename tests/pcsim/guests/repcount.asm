; Runs one string instruction N times (N from the command tail), then
; exits. The tail's second number picks it: 0 REP MOVSB, 1 REPE CMPSB over
; buffers that differ at their sixth byte, 2 REP MOVSB with 32-bit
; addressing (ECX as the count), 3 the same N as a LOOP of MOVSB.
%include "dos.inc"
        org     100h
        mov     si, 81h
        call    next_number
        mov     bx, ax
        call    next_number
        mov     dx, ax
        mov     ax, ds
        add     ax, 1000h
        mov     es, ax
        xor     si, si
        xor     di, di
        mov     cx, bx
        cld
        cmp     dl, 1
        je      compare
        cmp     dl, 2
        je      wide
        cmp     dl, 3
        je      looped
        rep     movsb
        exit    0
compare:
        mov     si, first
        mov     di, second
        push    ds
        pop     es
        repe    cmpsb
        exit    0
wide:   movzx   ecx, cx
        xor     esi, esi
        xor     edi, edi
        a32 rep movsb
        exit    0
looped: jcxz    .done
.again: movsb
        loop    .again
.done:  exit    0
%include "routines.inc"
first:  db      "abcdeXghij"
second: db      "abcdeYghij"
