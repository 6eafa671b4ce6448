; Hercules graphics (720x348, 2 colours), set up by ports as the card's
; documentation describes: configuration 1 (graphics allowed), mode
; control 02h with the display off, the 6845 registers, page 0 cleared,
; display on (0Ah). Row y lives at (y / 4) * 90 + (y mod 4) * 2000h; byte n
; of row y is (3y + n) mod 256. Afterwards the card goes back to text the
; same way and the BIOS sets mode 7.
        org     100h
%include "video.inc"

        outb    3BFh, 01h
        outb    3B8h, 02h
        mov     si, graphics_crtc
        call    load_crtc
        mov     ax, 0B000h
        mov     es, ax
        xor     di, di
        xor     ax, ax
        mov     cx, 4000h
        rep     stosw
        outb    3B8h, 0Ah

        xor     si, si                  ; y
.row:   mov     ax, si
        shr     ax, 2
        mov     bx, 90
        mul     bx
        mov     di, ax
        mov     ax, si
        and     ax, 3
        shl     ax, 13
        add     di, ax
        mov     ax, si
        mov     bl, 3
        mul     bl
        mov     cx, 90
.byte:  stosb
        inc     al
        loop    .byte
        inc     si
        cmp     si, 348
        jb      .row

        xor     ah, ah
        int     16h
        outb    3BFh, 00h
        outb    3B8h, 20h
        mov     si, text_crtc
        call    load_crtc
        mov     ax, 0B000h
        mov     es, ax
        xor     di, di
        mov     ax, 0720h
        mov     cx, 2000h
        rep     stosw
        outb    3B8h, 28h
        bios_mode 0007h
        mov     ax, 4C00h
        int     21h

; Loads 6845 registers 0..11 from DS:SI.
load_crtc:
        xor     bl, bl
.next:  mov     dx, 3B4h
        mov     al, bl
        out     dx, al
        inc     dx
        lodsb
        out     dx, al
        inc     bl
        cmp     bl, 12
        jb      .next
        ret

graphics_crtc:  db 35h, 2Dh, 2Eh, 07h, 5Bh, 02h, 57h, 57h, 02h, 03h, 00h, 00h
text_crtc:      db 61h, 50h, 52h, 0Fh, 19h, 06h, 19h, 19h, 02h, 0Dh, 0Bh, 0Ch
