; Raw lines. Both routines move one line or plane line of storeBytes bytes
; and leave the source at the line's start plus lineBytes, skipping what
; lies beyond the screen.
;   In:       DS:SI = the line, ES:DI = where it goes
;   Out:      SI = the next line
;   Clobbers: AX, CX, DX, DI

; Takes the next line's start into AX and the bytes to store into CX, and
; goes to .done when there are none.
%macro rawLineStart 0
        mov ax, si
        add ax, [cs:VS(lineCounts) + LineCounts.lineBytes]
        mov cx, [cs:VS(lineCounts) + LineCounts.storeBytes]
        test cx, cx
        jle .done
%endmacro

; copyRawLine: one block copy, a word at a time. A copy that would wrap at
; the end of the window (only a broken mode's row table leads there) goes
; byte by byte, since a 286 or later faults on a word across the offset
; wrap.
copyRawLine:
        rawLineStart
        mov dx, di
        add dx, cx
        jc .bytes
        shr cx, 1
        rep movsw                       ; the line's words into video memory
        adc cx, cx
.bytes:
        rep movsb                       ; its last byte, or all of them
.done:
        xchg ax, si
        ret

; copyRawLineAcrossBanks: byte by byte, going on in the next bank where
; the window offset wraps.
copyRawLineAcrossBanks:
        rawLineStart
.byte:
        movsb                           ; one byte into video memory
        test di, di
        jnz .next
        call enterNextBank
.next:
        loop .byte
.done:
        xchg ax, si
        ret
