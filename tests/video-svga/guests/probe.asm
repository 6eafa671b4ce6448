; Identifies the display the way Super VGA identification software does,
; each probe in turn, the first that answers deciding, and exits with a
; code naming what it found:
;   01h VESA BIOS with mode 101h    5Fh Paradise ("VGA=" at C000:007Dh)
;   62h ATI ("761295520" at C000:0031h)
;   5Dh Trident (Sequencer 0Bh: 03h, 04h, 13h, 23h, 83h or 93h)
;   53h Oak (port 3DEh reads 5Ah or 7Ah after a write of 1Ah)
;   2Eh Tseng ET4000 (with the KEY: attribute 16h bit 4 and the low four
;       bits of CRTC 33h both hold what is written)
;   09h none of these (also when Sequencer 0Bh reads 02h)
; Every register it toggles is written back.
        org     100h

%macro attribute_16 0           ; status port read (flip-flop to index), then index 16h | 20h
        lea     dx, [bp + 0Ah]
        in      al, dx
        mov     dx, 3C0h
        mov     al, 36h
        out     dx, al
%endmacro

        push    cs
        pop     es
        mov     di, vbe_info
        mov     ax, 4F00h
        int     10h
        cmp     ax, 004Fh
        jne     paradise
        push    ds
        lds     si, [vbe_info + 0Eh]
.mode:  lodsw
        cmp     ax, 0FFFFh
        je      .none
        cmp     ax, 0101h
        jne     .mode
        pop     ds
        mov     al, 01h
        jmp     done
.none:  pop     ds

paradise:
        mov     ax, 0C000h
        mov     es, ax
        mov     si, text_paradise
        mov     di, 007Dh
        mov     cx, 4
        repe    cmpsb
        jne     ati
        mov     al, 5Fh
        jmp     done

ati:    mov     si, text_ati
        mov     di, 0031h
        mov     cx, 9
        repe    cmpsb
        jne     trident
        mov     al, 62h
        jmp     done

trident:
        mov     dx, 3C4h
        mov     al, 0Bh
        out     dx, al
        inc     dx
        in      al, dx
        cmp     al, 02h
        je      vga
        mov     di, trident_versions
        mov     cx, 6
        push    cs
        pop     es
        repne   scasb
        jne     oak
        mov     al, 5Dh
        jmp     done

oak:    mov     dx, 3DEh
        mov     al, 1Ah
        out     dx, al
        nop
        in      al, dx
        cmp     al, 5Ah
        je      .yes
        cmp     al, 7Ah
        jne     tseng
.yes:   mov     al, 53h
        jmp     done

tseng:  mov     dx, 3CCh
        in      al, dx
        mov     bp, 3D0h                ; colour: 3D4h, 3D8h, 3DAh
        test    al, 01h
        jnz     .ports
        mov     bp, 3B0h                ; monochrome: 3B4h, 3B8h, 3BAh
.ports: mov     dx, 3BFh
        mov     al, 03h
        out     dx, al
        lea     dx, [bp + 8]
        mov     al, 0A0h
        out     dx, al
        lea     dx, [bp + 0Ah]
        in      al, dx
        mov     dx, 3C0h
        in      ax, dx                  ; the word at 3C0h/3C1h, unused
        mov     al, 36h
        out     dx, al
        inc     dx
        in      al, dx
        mov     bl, al                  ; saved attribute 16h
        attribute_16
        mov     al, bl
        xor     al, 10h
        out     dx, al
        attribute_16
        inc     dx
        in      al, dx
        mov     bh, al                  ; read back
        attribute_16
        mov     al, bl
        out     dx, al
        cmp     bh, bl
        je      vga

        lea     dx, [bp + 4]
        mov     al, 33h
        out     dx, al
        inc     dx
        in      al, dx
        mov     bl, al                  ; saved CRTC 33h
        xor     al, 0Fh
        out     dx, al
        in      al, dx
        mov     bh, al
        mov     al, bl
        out     dx, al
        xor     bh, bl
        test    bh, 0Fh
        jz      vga
        mov     al, 2Eh
        jmp     done

vga:    mov     al, 09h
done:   mov     ah, 4Ch
        int     21h

text_paradise:    db "VGA="
text_ati:         db "761295520"
trident_versions: db 03h, 04h, 13h, 23h, 83h, 93h
vbe_info:         times 256 db 0
