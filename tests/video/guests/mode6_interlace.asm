; Mode 6 (640x200, 2 colours) of the CGA, and of the EGA and VGA, which keep
; its memory layout: row y lives at (y / 2) * 80 in the even bank and 2000h
; above it for odd rows. Byte n of row y is (3y + n) mod 256.
        org     100h
%include "video.inc"

        bios_mode 0006h
        mov     ax, 0B800h
        mov     es, ax
        xor     si, si                  ; y
.row:   mov     ax, si
        shr     ax, 1
        mov     bx, 80
        mul     bx
        mov     di, ax
        test    si, 1
        jz      .even
        add     di, 2000h
.even:  mov     ax, si
        mov     bl, 3
        mul     bl                      ; al = 3y mod 256
        mov     cx, 80
.byte:  stosb
        inc     al
        loop    .byte
        inc     si
        cmp     si, 200
        jb      .row
        finish  0003h
