; Writes where a program may (its own data, its stack, the video window,
; the BIOS data area, the vector table through DOS) and where it may not:
; DOS's memory below the program at 0600h, the ROM at F0000h, memory above
; what the program was given at 9F000h. Command tail 1: instead, fills
; every 64 KB segment from 2000h to F000h with a word pattern. Exits 0.
%include "dos.inc"
        org     100h
        mov     si, 81h
        call    next_number
        cmp     al, 1
        je      fill
        mov     byte [mine], 1
        push    ax
        pop     ax
        mov     ax, 0B800h
        mov     es, ax
        mov     byte [es:0], 'A'
        mov     ax, 40h
        mov     es, ax
        mov     byte [es:17h], 0
        xor     ax, ax
        mov     es, ax
        mov     byte [es:600h], 11h
        mov     ax, 0F000h
        mov     es, ax
        mov     byte [es:0], 22h
        mov     ax, 9F00h
        mov     es, ax
        mov     byte [es:0], 33h
        exit    0

fill:   mov     bx, 2000h
        cld
.seg:   mov     es, bx
        xor     di, di
        mov     cx, 8000h
        mov     ax, 0CCCCh
        rep     stosw
        add     bx, 1000h
        jnz     .seg
        exit    0
%include "routines.inc"
mine:   db      0
