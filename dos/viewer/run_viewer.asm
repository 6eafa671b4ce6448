; The whole run of the viewer: each stage once, in a fixed order, then the
; exit through DOS. A stage that fails ends the program here with its
; message and exit code.

ExitNoAdapter           equ 1
ExitWrongAdapter        equ 2
ExitAfterText           equ 0       ; "/VER" and "?"

PlainVgaWidth           equ 320
PlainVgaHeight          equ 200

; runViewer: the program's entry, reached by the entry jump. DOS starts it
; with CS at the image, DS and ES at the program segment prefix, and SS:SP
; at the top of the stack area below the picture data; the viewer keeps
; that stack and runs with DS = ES = CS.
;   In:       DS = the program segment prefix
;   Out:      does not return
;   Clobbers: -
runViewer:
        mov bx, ds                      ; the program segment prefix, for the switches
        push cs
        pop ds
        push cs
        pop es
        cld
        call computeDataStart
        call parseSwitches
        ; A switch that names the adapter skips every probe.
        cmp word [VS(adapter)], AdapterNone
        jne .adapterKnown
        call detectBaseAdapter
        cmp ax, AdapterNone
        mov dx, NoAdapterMessage
        mov al, ExitNoAdapter
        je fail
        ; The Super VGA probes look at VGA registers, so they run on a VGA
        ; only, and only for 256-colour pictures larger than the plain
        ; VGA's 320x200 screen.
        cmp word [VS(adapter)], AdapterVga
        jne .adapterKnown
        cmp word [PictureBitsPerPixel], LayoutMaxPlanarBitsPerPixel
        jle .adapterKnown
        cmp word [PictureWidth], PlainVgaWidth
        jg .superVga
        cmp word [PictureHeight], PlainVgaHeight
        jle .adapterKnown
.superVga:
        call detectSuperVga
        call selectAdapter
.adapterKnown:
        call setDisplayMode
        mov dx, WrongAdapterMessage
        mov al, ExitWrongAdapter
        jc fail
        call transferPicture
        call fadesApply
        pushf                           ; ZF clear: the run fades
        jz .shown
        call fadeIn
.shown:
        call holdPicture
        popf
        jz .faded
        call fadeOut
.faded:
        call returnToTextMode
        mov al, [VS(exitCode)]
        jmp exitProgram

; fail: prints the message of a failed stage (and the help text after the
; no-adapter message) and ends the program.
;   In:       DX = the message, AL = the exit code
;   Out:      does not return
;   Clobbers: -
fail:
        push ax
        call printText
        pop ax
        cmp al, ExitNoAdapter
        jne .exit
        push ax
        mov dx, HelpText
        call printText
        pop ax
.exit:
        jmp exitProgram

; selectAdapter: makes an adapter the one the run uses.
;   In:       AX = adapter code
;   Out:      adapter and bankedMode set
;   Clobbers: -
selectAdapter:
        mov [VS(adapter)], ax
        mov byte [VS(bankedMode)], 0
        cmp ax, AdapterVga              ; every Super VGA code is above AdapterVga
        jle .done
        inc byte [VS(bankedMode)]
.done:
        ret
