; Loading the picture's colours into the adapter after a mode set.

%define DacComponentShift 2         ; 8-bit palette component to the DAC's 6 bits

; paletteToLoad: with fades the VGA paths load the working palette, black
; until the fade in: the picture is then drawn unseen.
;   In:       -
;   Out:      SI = the palette to load
;   Clobbers: -
paletteToLoad:
        mov si, picturePalette
        cmp byte [VS(fadeEnabled)], 0
        je .chosen
        mov si, VS(workingPalette)
.chosen:
        ret

; loadDacPalette: all 256 DAC registers (the 256-colour modes).
;   In:       -
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI
loadDacPalette:
        call paletteToLoad
        mov cx, LayoutPaletteEntries
        ; falls through

; writeDacEntries: DAC registers 0..count-1 from a palette, after a
; retrace wait, with the PEL mask open.
;   In:       SI = the palette, CX = count (1..256)
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI
writeDacEntries:
        push cx
        call waitRetraceEnd
        pop cx
        mov dx, PelMaskPort
        mov al, PelMaskAll
        out dx, al                      ; PEL mask: every DAC register shows
        xor bx, bx
.entry:
        mov dx, DacWriteAddressPort
        mov al, bl
        out dx, al                      ; DAC write address: the register
        inc dx
        mov ah, LayoutPaletteEntryBytes
.component:
        lodsb
        shiftRight al, DacComponentShift
        out dx, al                      ; DAC data: red, green, blue in turn
        dec ah
        jnz .component
        inc bx
        loop .entry
        ret

; setSixteenColourPalette: the 16 colours of the planar modes, through the
; video BIOS: on a VGA as DAC colours behind an identity attribute mapping,
; on an EGA as the nearest of its 64 colours (an EGA has no DAC to fade:
; it always gets the picture's colours).
;   In:       -
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI
setSixteenColourPalette:
        mov si, picturePalette
        cmp word [VS(adapter)], AdapterVga
        jne .ega
        call paletteToLoad
.ega:
        xor bx, bx                      ; BL = the register
.entry:
        cmp word [VS(adapter)], AdapterVga
        jne .egaColour
        lodsb
        shiftRight al, DacComponentShift
        mov dh, al
        lodsw
        shiftRight al, DacComponentShift
        shiftRight ah, DacComponentShift
        xchg ax, cx
        xchg ch, cl                     ; CH = green, CL = blue
        mov ax, VideoSetDacRegister
        int VideoBiosVector             ; video BIOS: DAC register BX = DH, CH, CL
        mov bh, bl                      ; on a VGA attribute register i selects DAC register i
        jmp .attribute
.egaColour:
        call egaColourFromRgb
        mov bh, al
.attribute:
        mov ax, VideoSetAttributeRegister
        int VideoBiosVector             ; video BIOS: attribute register BL = BH
        xor bh, bh
        inc bx
        cmp bl, AttributePaletteRegisters
        jb .entry
        ret
