; VGA mode 12h with its colours set through the BIOS, as a program that
; brings its own 16-colour palette does: DAC register i = (4i + 3, 63 - 4i,
; 21i mod 64) with AX=1010h, then attribute register i -> DAC register
; 15 - i with AX=1000h. Colour bars through the map mask over all 480 rows.
        org     100h
%include "video.inc"

        bios_mode 0012h
        xor     bx, bx
.dac:   mov     al, bl
        shl     al, 2
        mov     ch, 63
        sub     ch, al                  ; green
        add     al, 3
        mov     dh, al                  ; red
        mov     al, bl
        mov     ah, 21
        mul     ah
        and     al, 3Fh
        mov     cl, al                  ; blue
        mov     ax, 1010h
        int     10h
        inc     bx
        cmp     bx, 16
        jb      .dac
        xor     bx, bx
.attr:  mov     bh, 15
        sub     bh, bl
        mov     ax, 1000h
        int     10h
        inc     bl
        cmp     bl, 16
        jb      .attr
        draw_bars 480
        finish  0003h
