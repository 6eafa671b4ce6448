; Tseng ET4000: mode 2Eh; the KEY (03h to 3BFh, A0h to 3D8h), then the
; segment select port 3CDh with the bank for reads and writes.
        org     100h
%include "svga.inc"
        bios_mode 002Eh
        load_dac
        fill_banks
        finish  0003h

select_bank:
        outb    3BFh, 03h
        outb    3D8h, 0A0h
        mov     al, bl
        and     al, 0Fh
        mov     ah, 11h
        mul     ah
        mov     dx, 3CDh
        out     dx, al
        ret

full_banks:  dw 4
last_bytes:  dw 0B000h
