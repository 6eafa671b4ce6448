; Tseng Labs ET4000: the extension key (3BFh, then the mode control port),
; a writable bit 4 of attribute register 16h and low nibble of CRTC
; register 33h; the segment select register at 3CDh, write bank in the
; low nibble, read bank in the high one.

TsengKeyFirst           equ 0x03
TsengKeySecond          equ 0xA0
TsengAttributeMisc      equ 0x16    ; attribute register
TsengAttributeTestBit   equ 0x10
TsengCrtcTestRegister   equ 0x33    ; CRTC register: extended start address
TsengCrtcTestBits       equ 0x0F
TsengSegmentSelectPort  equ 0x3CD

TsengAttributeIndex     equ TsengAttributeMisc | AttributePaletteAddressSource

; tsengProbe: the ET4000's writable attribute and CRTC bits.
;   In:       -
;   Out:      AX = AdapterTseng, or 0 to go on probing
;   Clobbers: BX, CX, DX, SI, DI
tsengProbe:
        call tsengAttributeBitWritable
        je .no
        call tsengCrtcBitsWritable
        je .no
        mov ax, AdapterTseng
        ret
.no:
        xor ax, ax
        ret

; sendTsengKey: opens the ET4000's extended registers.
;   In:       CX = the mode control port of the addresses in use
;   Out:      -
;   Clobbers: AL, DX
sendTsengKey:
        mov dx, HerculesConfigPort
        mov al, TsengKeyFirst
        out dx, al                      ; ET4000 key, first part
        mov dx, cx
        mov al, TsengKeySecond
        out dx, al                      ; ET4000 key, second part
        ret

; tsengAttributeBitWritable: bit 4 of attribute register 16h is writable
; on an ET4000 once the key is sent. The attribute controller takes index
; and value on one port, so each write starts from the index state, which
; a read of the status port restores.
;   Out:      ZF clear when the bit took a change
;   Clobbers: AX, BX, CX, DX
tsengAttributeBitWritable:
        call colourAddresses
        mov bx, MonoStatusPort
        mov cx, MonoModeControlPort
        jz .mono
        mov bx, InputStatusColourPort
        mov cx, ModeControlColourPort
.mono:
        call sendTsengKey
        call resetAttributeFlipFlop
        ; The index and the register behind it, read as a word and dropped:
        ; a step of the ET4000 identification, which the probe keeps so that
        ; its accesses are the sequence's own. A read leaves the controller
        ; taking an index.
        in ax, dx                       ; attribute controller: index and data
        ioDelay
        call writeAttributeIndex
        inc dx
        in al, dx                       ; attribute register 16h
        mov cl, al                      ; as it was
        ioDelay
        call resetAttributeFlipFlop
        ioDelay
        call writeAttributeIndex
        mov al, cl
        xor al, TsengAttributeTestBit
        out dx, al                      ; attribute register 16h: bit 4 changed
        ioDelay
        call resetAttributeFlipFlop
        ioDelay
        call writeAttributeIndex
        inc dx
        in al, dx                       ; attribute register 16h read back
        mov ch, al
        ioDelay
        call resetAttributeFlipFlop
        call writeAttributeIndex
        mov al, cl
        out dx, al                      ; attribute register 16h as it was
        ioDelay
        cmp ch, cl
        ret

; resetAttributeFlipFlop: reads the status port, which puts the attribute
; controller back to taking an index (the caller pauses where the probe
; does).
;   In:       BX = the input status port
;   Out:      DX = AttributeAddressPort
;   Clobbers: AL
resetAttributeFlipFlop:
        mov dx, bx
        in al, dx                       ; input status: attribute controller to its index
        mov dx, AttributeAddressPort
        ret

; writeAttributeIndex: selects attribute register 16h, display kept on.
;   In:       DX = AttributeAddressPort
;   Out:      -
;   Clobbers: AL
writeAttributeIndex:
        mov al, TsengAttributeIndex
        out dx, al                      ; attribute controller index: register 16h
        ioDelay
        ret

; tsengCrtcBitsWritable: the low nibble of CRTC register 33h (the extended
; start address) is writable on an ET4000.
;   Out:      ZF clear when the bits took a change
;   Clobbers: AX, CX, DX
tsengCrtcBitsWritable:
        call colourAddresses
        mov dx, MonoCrtcIndexPort
        jz .mono
        mov dx, CrtcIndexColourPort
.mono:
        mov al, TsengCrtcTestRegister
        out dx, al                      ; CRTC index: register 33h
        ioDelay
        inc dx
        in al, dx                       ; register 33h
        mov cl, al                      ; as it was
        ioDelay
        xor al, TsengCrtcTestBits
        out dx, al                      ; register 33h: low nibble changed
        ioDelay
        in al, dx                       ; read back
        mov ch, al
        mov al, cl
        out dx, al                      ; register 33h as it was
        xor ch, cl
        test ch, TsengCrtcTestBits
        ret

; tsengSelectBank: the segment select register, read and write bank alike,
; after the key.
;   In:       AL = bank; DS = ES = the viewer's segment
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
tsengSelectBank:
        call inBothNibbles
        xchg ax, bx
        mov cx, ModeControlColourPort
        call sendTsengKey
        xchg ax, bx
        mov dx, TsengSegmentSelectPort
        out dx, al                      ; segment select: read and write bank
        ret
