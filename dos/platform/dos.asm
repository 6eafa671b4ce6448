; MS-DOS services.

; printText: prints a text that ends with '$'.
;   In:       DX = the text, in the viewer's segment; DS = the viewer's segment
;   Out:      -
;   Clobbers: AH
printText:
        mov ah, DosPrintString
        int DosVector                   ; DOS: print DS:DX up to '$'
        ret

; exitProgram: ends the program.
;   In:       AL = exit code
;   Out:      does not return
;   Clobbers: -
exitProgram:
        mov ah, DosEndProgram
        int DosVector                   ; DOS: end with exit code AL

; setTickVector: points INT 1Ch at a handler, with interrupts off so that
; no tick comes while the vector changes.
;   In:       DS:DX = the handler
;   Out:      -
;   Clobbers: AX
setTickVector:
        mov ax, DosSetVector << 8 | TimerTickVector
        cli
        int DosVector                   ; DOS: set vector AL to DS:DX
        sti
        ret
