; VGA mode 13h (320x200, 256 colours). After the vertical retrace ends,
; all 256 DAC entries are loaded through one write index (the DAC moves on
; by itself): entry i = (i / 4, (255 - i) / 4, 3i mod 64). Pixel (x, y)
; gets colour (x + 2y) mod 256.
        org     100h
%include "video.inc"

        bios_mode 0013h
        mov     dx, 3DAh
.retrace:
        in      al, dx
        test    al, 08h
        jnz     .retrace
        outb    3C6h, 0FFh
        outb    3C8h, 00h
        inc     dx                      ; 3C9h
        xor     cx, cx
.dac:   mov     al, cl
        shr     al, 2
        out     dx, al
        mov     al, 255
        sub     al, cl
        shr     al, 2
        out     dx, al
        mov     al, cl
        mov     ah, 3
        mul     ah
        and     al, 3Fh
        out     dx, al
        inc     cx
        cmp     cx, 256
        jb      .dac

        mov     ax, 0A000h
        mov     es, ax
        xor     di, di
        xor     dx, dx                  ; y
.y:     xor     bx, bx                  ; x
.x:     mov     ax, bx
        add     ax, dx
        add     ax, dx
        stosb
        inc     bx
        cmp     bx, 320
        jb      .x
        inc     dx
        cmp     dx, 200
        jb      .y
        finish  0003h
