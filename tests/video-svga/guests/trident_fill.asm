; Trident 8900: mode 5Dh; GC 06h bit 2 set (64 KB at A000h), a read of
; Sequencer 0Bh for the new-mode registers, then Sequencer 0Eh takes the
; bank with bit 1 inverted.
        org     100h
%include "svga.inc"
        bios_mode 005Dh
        load_dac
        fill_banks
        finish  0003h

select_bank:
        cli
        mov     dx, 3CEh
        mov     al, 06h
        out     dx, al
        inc     dx
        in      al, dx
        dec     dx
        or      al, 04h
        mov     ah, al
        mov     al, 06h
        out     dx, ax
        mov     dx, 3C4h
        mov     al, 0Bh
        out     dx, al
        inc     dx
        in      al, dx
        dec     dx
        mov     ah, bl
        xor     ah, 02h
        mov     al, 0Eh
        out     dx, ax
        sti
        ret

full_banks:  dw 4
last_bytes:  dw 0B000h
