; The EGA's 64 colours: two bits a component, in rgbRGB order (the upper
; three bits the secondary, one-third intensities; the lower three the
; primary, two-thirds intensities).

EgaRedPrimary           equ 0x04    ; green 0x02, blue 0x01; each secondary bit 3 higher
%define EgaSecondaryShift 3
; Component ranges: up to 33h dark, up to 77h the secondary bit, up to
; BBh the primary bit, above that both.
EgaSecondaryAbove       equ 0x33
EgaPrimaryAbove         equ 0x77
EgaBothAbove            equ 0xBB

; egaColourFromRgb: the nearest EGA colour of a palette entry.
;   In:       SI = the entry
;   Out:      AL = the EGA colour, SI behind the entry
;   Clobbers: AH (DH as it came in), CX, DX
egaColourFromRgb:
        mov ah, EgaRedPrimary
        xor dl, dl
        mov cx, LayoutPaletteEntryBytes
.component:
        lodsb
        cmp al, EgaSecondaryAbove
        jbe .next
        cmp al, EgaPrimaryAbove
        jbe .secondary
        or dl, ah
        cmp al, EgaBothAbove
        jbe .next
.secondary:
        mov al, ah
        shiftLeft al, EgaSecondaryShift
        or dl, al
.next:
        shr ah, 1
        loop .component
        xchg ax, dx
        ret
