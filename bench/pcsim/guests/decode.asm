; A run-length decoding loop in 8086 code, as a viewer draws a picture:
; fills a buffer with codes (a run of four, then a literal byte), then
; decodes it N times (N from the command tail), then exits.
        cpu     8086
        org     100h
SOURCE          equ     1000h
SOURCE_BYTES    equ     3000            ; 1000 runs and 1000 literals
DESTINATION     equ     8000h
        mov     si, 81h
        call    next_number
        mov     bx, ax
        push    cs
        pop     es
        cld
        mov     di, SOURCE
        mov     cx, SOURCE_BYTES / 3
.fill:  mov     ax, 55C4h               ; C4h 55h: four bytes of 55h
        stosw
        mov     al, 12h                 ; one byte of 12h
        stosb
        loop    .fill
.again: mov     si, SOURCE
        mov     di, DESTINATION
        mov     dx, SOURCE + SOURCE_BYTES
.code:  lodsb
        cmp     al, 0C0h
        jb      .literal
        and     al, 3Fh
        mov     cl, al
        xor     ch, ch
        lodsb
        rep     stosb
        jmp     .next
.literal:
        stosb
.next:  cmp     si, dx
        jb      .code
        dec     bx
        jnz     .again
        mov     ax, 4C00h
        int     21h
%include "routines.inc"
