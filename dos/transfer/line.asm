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

; Copies CX bytes from DS:SI to ES:DI a word at a time; leaves CX 0.
%macro copyBlock 0
        shr cx, 1
        rep movsw                       ; the words into video memory
        adc cx, cx
        rep movsb                       ; the last byte
%endmacro

; copyRawLine: a line clipped to the screen (or storing nothing); the
; source then goes on to the line's end.
copyRawLine:
        rawLineStart
        push ax                         ; the next line
        call copyLineBytes
        pop si
        ret
.done:
        xchg ax, si
        ret

; copyWholeRawLine: a line stored whole (storeBytes is lineBytes, at least
; 1): the copy itself leaves SI at the next line.
copyWholeRawLine:
        mov cx, [cs:VS(lineCounts) + LineCounts.storeBytes]
; copyLineBytes: CX bytes (at least 1) in one block copy. A copy that would
; wrap at the end of the window (only a broken mode's row table leads
; there) goes byte by byte, since a 286 or later faults on a word across
; the offset wrap.
;   Clobbers: CX, DX
copyLineBytes:
        mov dx, di
        add dx, cx
        jc .bytes
        copyBlock
        ret
.bytes:
        rep movsb                       ; the line into video memory
        ret

; copyRawLineAcrossBanks: the part up to the window's end, then the next
; bank once a store wrapped the window offset, then the rest.
copyRawLineAcrossBanks:
        rawLineStart
        mov dx, di
        neg dx                          ; bytes up to the window's end (0: all 64 KB)
        jz .last
        cmp cx, dx
        jb .last
        sub cx, dx
        xchg cx, dx
        copyBlock
        call enterNextBank
        mov cx, dx
.last:
        copyBlock
.done:
        xchg ax, si
        ret
