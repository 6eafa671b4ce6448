; VGA mode 12h (640x480, 16 colours). Rows 0..239: colour bars through the
; map mask. Rows 240..479: write mode 2, byte n of row y in colour
; (n + y / 16) mod 16.
        org     100h
%include "video.inc"

        bios_mode 0012h
        draw_bars 240
        outidx  3CEh, 05h, 02h          ; write mode 2
        mov     bp, 240                 ; row
.row:   xor     cx, cx                  ; byte in the row
.byte:  mov     ax, bp
        shr     ax, 4
        add     ax, cx
        and     al, 0Fh
        mov     bl, [es:di]             ; load the latches
        stosb
        inc     cx
        cmp     cx, 80
        jb      .byte
        inc     bp
        cmp     bp, 480
        jb      .row
        outidx  3CEh, 05h, 00h
        finish  0003h
