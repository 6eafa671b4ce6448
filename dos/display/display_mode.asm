; Entering the picture's graphics mode and leaving it.

; The modes without banks: their geometry, then the BIOS mode number.
%macro videoMode 5
        dw %1, %2, %3, %4               ; width, height, bytes per line, video segment
        db %5                           ; BIOS mode
%endmacro
cgaMode:        videoMode 640, 200, 80, CgaSegment, ModeCga640x200
egaMode:        videoMode 640, 350, 80, GraphicsSegment, ModeEga640x350
vgaPlanarMode:  videoMode 640, 480, 80, GraphicsSegment, ModeVga640x480
vgaByteMode:    videoMode 320, 200, 320, GraphicsSegment, ModeVga320x200

; How many banks the rows of a mode interleave over, less one.
LinearRows              equ 0
CgaInterleaveMask       equ 1
HerculesInterleaveMask  equ 3

; setDisplayMode: from adapter and the picture's bits per pixel, enters
; the graphics mode, sets the DisplayGeometry and the RowAddressTable, and
; loads the palette where the mode needs it. The palette goes in before the
; row table is built: with a fade it is read from the working palette,
; which shares the table's bytes.
;   In:       -
;   Out:      CF set, the display untouched, when the adapter cannot show the picture
;   Clobbers: AX, BX, CX, DX, SI, DI, BP
setDisplayMode:
        mov ax, [VS(adapter)]
        mov bx, [PictureBitsPerPixel]
        cmp ax, AdapterVga
        jg setSuperVgaMode
        je .vga
        cmp ax, AdapterCga
        je .cga
        cmp ax, AdapterEga
        je .ega
        cmp ax, AdapterHercules
        je setHerculesMode
.refuse:                                ; no adapter, or a code the viewer does not know
        stc
        ret
.cga:
        cmp bx, LayoutOneBitPerPixel
        jne .refuse
        mov si, cgaMode
        call enterMode
        mov dl, CgaInterleaveMask
        jmp buildRowOffsets
.ega:
        cmp bx, LayoutMaxPlanarBitsPerPixel
        jg .refuse
        mov si, egaMode
        jmp .planar
.vga:
        cmp bx, LayoutMaxPlanarBitsPerPixel
        jg .bytePerPixel
        mov si, vgaPlanarMode
.planar:
        call enterMode
        ; One-bit pictures keep the BIOS colours: black and white.
        cmp word [PictureBitsPerPixel], LayoutOneBitPerPixel
        je .linearRows
        call setSixteenColourPalette
        jmp .linearRows
.bytePerPixel:
        mov si, vgaByteMode
        call enterMode
        call loadDacPalette
.linearRows:
        mov dl, LinearRows
        jmp buildRowOffsets

; enterMode: sets the geometry of a mode and enters it through the BIOS.
;   In:       SI = the mode's videoMode entry
;   Out:      -
;   Clobbers: AX, CX, SI, DI
enterMode:
        call copyGeometry
        lodsb
        ; falls through

; setVideoMode: enters a BIOS video mode.
;   In:       AL = mode
;   Out:      -
;   Clobbers: AX
setVideoMode:
        mov ah, VideoSetMode
        int VideoBiosVector             ; video BIOS: set mode AL
        ret

; copyGeometry: sets the DisplayGeometry.
;   In:       SI = width, height, bytes per line, video segment
;   Out:      SI behind them
;   Clobbers: CX, DI
copyGeometry:
        mov di, VS(geometry)
        mov cx, DisplayGeometry_size / 2
        rep movsw
        ret

; returnToTextMode: gives the user a text screen back, unless "/DIS" asked
; to keep the picture.
;   In:       -
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
returnToTextMode:
        cmp byte [VS(stayInGraphics)], 0
        jne .keep
        cmp word [VS(adapter)], AdapterHercules
        je returnHerculesToText
        mov al, ModeColourText
        jmp setVideoMode
.keep:
        ret
