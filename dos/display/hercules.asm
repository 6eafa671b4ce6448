; Hercules: 720x348 with two colours, programmed by its ports (the BIOS
; knows no Hercules graphics mode); rows interleaved over four banks.

; The settings of a mode: mode control, then 6845 registers 0..11
; (horizontal total, displayed, sync position, sync width, vertical total,
; total adjust, displayed, sync position, interlace mode, maximum scan
; line, cursor start, cursor end), then the word that fills video memory
; and the number of words filled.
herculesGraphics:
        db HerculesModeGraphics
        db 0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00
        dw 0x0000, 0x4000               ; the 32 KB of page 0 cleared
herculesText:
        db HerculesModeTextBlink
        db 0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C
        dw 0x0720, 0x2000               ; spaces, white on black
herculesGeometry:
        dw 720, 348, 90, MonochromeSegment

; setHerculesMode: the graphics mode for one-bit pictures.
;   In:       BX = bits per pixel
;   Out:      CF set when the picture is not one-bit
;   Clobbers: AX, BX, CX, DX, SI, DI
setHerculesMode:
        cmp bx, LayoutOneBitPerPixel
        stc
        jne .done
        mov dx, HerculesConfigPort
        mov al, HerculesConfigAllowGraphics
        out dx, al                      ; configuration: allow graphics
        mov si, herculesGraphics
        call programHercules
        mov si, herculesGeometry
        call copyGeometry
        mov dl, HerculesInterleaveMask
        jmp buildRowOffsets
.done:
        ret

; returnHerculesToText: back to the monochrome text mode.
;   In:       -
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
returnHerculesToText:
        mov dx, HerculesConfigPort
        mov al, HerculesConfigText
        out dx, al                      ; configuration: text only
        mov si, herculesText
        call programHercules
        mov al, ModeMonochromeText
        jmp setVideoMode

; programHercules: loads the CRTC and clears video memory with the display
; off, then turns the display on in the new mode.
;   In:       SI = the mode's settings
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
programHercules:
        lodsb
        push ax
        mov dx, MonoModeControlPort
        out dx, al                      ; mode control: the new mode, display off
        cli
        mov cx, HerculesCrtcRegisters
        xor bx, bx
.register:
        mov dx, MonoCrtcIndexPort
        mov al, bl
        out dx, al                      ; CRTC index
        inc dx
        lodsb
        out dx, al                      ; CRTC data
        inc bx
        loop .register
        lodsw
        xchg ax, bx
        lodsw
        xchg ax, cx
        xchg ax, bx                     ; AX = the fill word, CX = its count
        push es
        mov di, MonochromeSegment
        mov es, di
        xor di, di
        rep stosw                       ; video memory cleared
        pop es
        pop ax
        or al, HerculesModeDisplayEnable
        mov dx, MonoModeControlPort
        out dx, al                      ; mode control: display on
        sti
        ret
