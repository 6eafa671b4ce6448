; Oak OTI-067: mode 53h; extended register 11h through 3DEh/3DFh with
; the bank in both nibbles.
        org     100h
%include "svga.inc"
        bios_mode 0053h
        load_dac
        fill_banks
        finish  0003h

select_bank:
        mov     al, bl
        and     al, 0Fh
        mov     ah, 11h
        mul     ah
        mov     ah, al
        mov     al, 11h
        mov     dx, 3DEh
        out     dx, ax
        ret

full_banks:  dw 4
last_bytes:  dw 0B000h
