; The command-line switches.

; One switch: its name, padded with zeros (a zero ends the comparison),
; then either an adapter code or, for the others, the routine that applies
; it. Every switch takes 4 characters of the scan, whatever its name's
; length and whether it matched.
SwitchNameBytes         equ 4
SwitchStep              equ 4
%macro switch 2
        db %1
        times SwitchNameBytes - %strlen(%1) db 0
        dw %2
%endmacro
SwitchEntryBytes        equ SwitchNameBytes + 2

; In the order of comparison: the first that matches acts.
switchTable:
        switch "/CGA", AdapterCga
        switch "/EGA", AdapterEga
        switch "/VGA", AdapterVga
        switch "/HER", AdapterHercules
        switch "/VER", switchVersion
        switch "/DIS", switchStayInGraphics
        switch "/PAR", AdapterParadise
        switch "/ATI", AdapterAti
        switch "/TRI", AdapterTrident
        switch "/TNG", AdapterTseng
        switch "?",    switchHelp
        switch "/W",   switchWait
        switch "/KEY", switchKeyEndsHold
        switch "/OAK", AdapterOak
        switch "/FAD", switchFade
        switch "/VSA", AdapterVesa
switchTableEnd:

; parseSwitches: reads the command tail and applies its switches to
; ViewerState. For "/VER" and "?" it prints and ends the program with
; exit code 0. The tail is copied into the viewer with a carriage return
; behind its length, so that no comparison reads past it.
;   In:       BX = the program segment prefix
;   Out:      the switch fields of ViewerState set
;   Clobbers: AX, BX, CX, DX, SI, DI
parseSwitches:
        push ds
        mov ds, bx
        mov si, CommandTailLength
        lodsb
        ; A length byte above the tail area's 127 cannot be right, and the
        ; scan must not run past the copy.
        cmp al, CommandTailCapacity
        jbe .lengthFits
        mov al, CommandTailCapacity
.lengthFits:
        cbw
        mov cx, ax
        mov di, VS(commandTail)
        rep movsb                       ; prefix:81h -> the copy
        mov byte [es:di], CommandTailEnd
        pop ds
        mov si, VS(commandTail)
        xchg ax, cx                     ; CX = characters left, AX = 0
.scan:
        test cx, cx
        jle .done
        mov al, [si]
        cmp al, '/'
        je .switch
        cmp al, '?'
        je .switch
        inc si
        dec cx
        jmp .scan
.switch:
        call applySwitch
        add si, SwitchStep
        sub cx, SwitchStep
        jmp .scan
.done:
        ret

; applySwitch: applies the first switch of the table that the text names.
;   In:       SI = the text at a '/' or '?'
;   Out:      -
;   Clobbers: AX, BX, DX, DI
applySwitch:
        push cx
        mov dx, switchTable
.entry:
        mov bx, dx
        mov di, si
        mov cx, SwitchNameBytes
.compare:
        mov al, [bx]
        test al, al
        jz .match
        mov ah, [di]                    ; compares up to the first difference: never past the CR
        cmp ah, 'a'
        jb .folded
        cmp ah, 'z'
        ja .folded
        sub ah, 'a' - 'A'
.folded:
        cmp ah, al
        jne .next
        inc bx
        inc di
        loop .compare
.match:
        pop cx
        mov bx, dx
        mov ax, [bx+SwitchNameBytes]
        cmp ax, LayoutViewerCodeOffset  ; a routine, not an adapter code
        jb .adapter
        jmp ax
.next:
        add dx, SwitchEntryBytes
        cmp dx, switchTableEnd
        jb .entry
        pop cx
        ret
.adapter:
        ; A Super VGA mode only serves 256-colour pictures; anything else
        ; is shown by the plain VGA modes.
        cmp ax, AdapterVga
        jle .select
        cmp word [PictureBitsPerPixel], LayoutMaxPlanarBitsPerPixel
        jg .select
        mov ax, AdapterVga
.select:
        jmp selectAdapter

; The switches that act, each reached from applySwitch.
;   In:       SI = the switch in the text
;   Out:      its field set; "?" and "/VER" end the program
;   Clobbers: AX, DX
switchHelp:
        mov dx, HelpText
        call printText
switchVersion:
        mov dx, VersionMessage
        call printText
        mov al, ExitAfterText
        jmp exitProgram

switchStayInGraphics:
        mov byte [VS(stayInGraphics)], 1
        ret

switchFade:
        mov byte [VS(fadeEnabled)], 1
        ret

switchKeyEndsHold:
        mov word [VS(keyEndsHold)], 0xFFFF
        ret

; "/W" with one or two digits; a third digit is not read.
switchWait:
        mov al, [si+2]
        sub al, '0'
        cmp al, 9
        ja .noDigit
        cbw
        mov dl, [si+3]
        sub dl, '0'
        cmp dl, 9
        ja .store
        mov ah, 10
        mul ah
        add al, dl
.store:
        mov [VS(holdSeconds)], ax
.noDigit:
        ret
