; EGA mode 10h (640x350, 16 colours of 64). The attribute palette is set
; through the BIOS: register i = EGA colour (4i + 3) mod 64. Then colour
; bars through the map mask over all 350 rows.
        org     100h
%include "video.inc"

        bios_mode 0010h
        xor     bx, bx
.palette:
        mov     bh, bl
        shl     bh, 2
        add     bh, 3
        and     bh, 3Fh
        mov     ax, 1000h
        int     10h
        inc     bl
        cmp     bl, 16
        jb      .palette
        draw_bars 350
        finish  0003h
