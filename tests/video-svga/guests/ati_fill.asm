; ATI VGA Wonder: mode 62h; extended register B2h through the port the
; BIOS names at C000:0010h, the bank in bits 1-4, the other bits kept.
        org     100h
%include "svga.inc"
        bios_mode 0062h
        load_dac
        fill_banks
        finish  0003h

select_bank:
        push    es
        mov     ax, 0C000h
        mov     es, ax
        mov     dx, [es:0010h]
        pop     es
        cli
        mov     al, 0B2h
        out     dx, al
        inc     dx
        in      al, dx
        dec     dx
        and     al, 0E1h
        shl     bl, 1
        or      al, bl
        mov     ah, al
        mov     al, 0B2h
        out     dx, ax
        sti
        ret

full_banks:  dw 4
last_bytes:  dw 0B000h
