; Fading the picture in from black and out to black ("/FAD"): 256 steps
; each, paced only by the processor. Each step computes the working
; palette as the picture's palette less the step's darkening on every
; component (at least 0) and loads it: fading in the darkening goes from
; 255 (black) to 0, fading out from 0 to 255.

FadeSteps               equ 256

; fadesApply: whether the run fades: "/FAD" was given, the adapter has a
; DAC (not a CGA, EGA or Hercules) and the picture has colours (more than
; one bit). The palette is then first loaded black, so that the picture
; is drawn unseen.
;   In:       -
;   Out:      ZF clear when the run fades
;   Clobbers: AX
fadesApply:
        cmp byte [VS(fadeEnabled)], 0
        je .done
        mov ax, [VS(adapter)]
        cmp ax, AdapterCga
        je .done
        cmp ax, AdapterEga
        je .done
        cmp ax, AdapterHercules
        je .done
        cmp word [PictureBitsPerPixel], LayoutOneBitPerPixel
.done:
        ret

; fadeIn, fadeOut: the two fades.
;   In:       -
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI, BP
fadeIn:
        mov bx, FadeSteps - 1
        mov bp, -1
        jmp fade
fadeOut:
        xor bx, bx
        mov bp, 1
        ; falls through

; fade: the steps of a fade.
;   In:       BX = the first step's darkening, BP = its change from step to step
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
fade:
        ; The entries of the picture's depth; a depth outside 1..7 (8, 0
        ; or below, or above 8) fades the whole palette rather than
        ; reading past it.
        mov cx, [PictureBitsPerPixel]
        mov dx, LayoutPaletteEntries
        cmp cx, 1
        jl .all
        cmp cx, LayoutBytePerPixelBits
        jge .all
        mov dx, 1
        shl dx, cl
.all:
        mov cx, FadeSteps
.step:
        push cx
        push dx
        ; The working palette for this step.
        mov cx, dx
        add cx, dx
        add cx, dx
        mov si, picturePalette
        mov di, VS(workingPalette)
.component:
        lodsb
        sub al, bl
        jnc .darkened
        xor al, al
.darkened:
        stosb
        loop .component
        push bx
        mov cx, dx
        mov si, VS(workingPalette)
        call writeDacEntries
        pop bx
        pop dx
        pop cx
        add bx, bp
        loop .step
        ret
