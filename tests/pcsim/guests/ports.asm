; Writes the card's CRTC index and data registers one byte at a time and
; as one 16-bit write, writes a port no device owns, reads the CRTC data
; back, and exits with the value read.
%include "dos.inc"
        org     100h
        mov     dx, 3D4h
        mov     al, 0Ah
        out     dx, al
        inc     dx
        mov     al, 20h
        out     dx, al
        dec     dx
        mov     ax, 0E0Fh
        out     dx, ax
        mov     al, 36h
        out     43h, al
        inc     dx
        in      al, dx
        mov     ah, 4Ch
        int     21h
