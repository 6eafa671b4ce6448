; Paradise PVGA1A: mode 5Fh; PR5 (GC 0Fh) = 05h opens the extension
; registers, PR0A (GC 09h) takes the bank in 4 KB units.
        org     100h
%include "svga.inc"
        bios_mode 005Fh
        load_dac
        fill_banks
        finish  0003h

select_bank:
        outidx  3CEh, 0Fh, 05h
        mov     ah, bl
        shl     ah, 4
        mov     al, 09h
        out     dx, ax
        ret

full_banks:  dw 4
last_bytes:  dw 0B000h                  ; 640 x 480 = 4 x 64 KB + B000h
