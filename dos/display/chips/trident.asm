; Trident 8900: the version in sequencer register 0Bh (reading it also
; selects the new-mode registers); the bank in sequencer register 0Eh with
; bit 1 inverted, once bit 2 of the graphics controller's miscellaneous
; register is set.

TridentVersion          equ 0x0B    ; sequencer register
TridentPlainVga         equ 0x02    ; the older 8800 chips: no 640x480 256-colour mode the viewer sets
TridentBank             equ 0x0E    ; sequencer register
TridentBankInvert       equ 0x02
TridentMemoryMap64K     equ 0x04    ; in the graphics miscellaneous register

; The versions of the chips whose mode 5Dh is 640x480 with 256 colours:
; the 8900B (03h), the 8900C (04h, which the simulated chip answers) and
; the later chips that keep their bank register (13h, 23h, 83h, 93h).
tridentVersions:
        db 0x03, 0x04, 0x23, 0x13, 0x83, 0x93
TridentVersionCount     equ $ - tridentVersions

; tridentProbe: the chip version in sequencer register 0Bh.
;   In:       -
;   Out:      AX = AdapterTrident (AdapterVga for a plain VGA: probing stops), or 0 to go on probing
;   Clobbers: BX, CX, DX, SI, DI
tridentProbe:
        mov dx, SequencerIndexPort
        mov al, TridentVersion
        out dx, al                      ; sequencer index: the version register
        ioDelay
        inc dx
        in al, dx                       ; the chip version
        cmp al, TridentPlainVga
        mov dx, AdapterVga
        je .answer
        mov di, tridentVersions
        mov cx, TridentVersionCount
        repne scasb
        mov dx, AdapterTrident
        je .answer
        xor dx, dx
.answer:
        xchg ax, dx
        ret

; tridentSelectBank: sequencer register 0Eh. The miscellaneous register is
; read back and changed in part: no interrupt may come in between.
;   In:       AL = bank; DS = ES = the viewer's segment
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
tridentSelectBank:
        mov bl, al
        cli
        mov dx, GraphicsIndexPort
        mov al, GraphicsMiscellaneous
        out dx, al                      ; graphics controller index: miscellaneous
        inc dx
        in al, dx                       ; graphics controller: miscellaneous
        dec dx
        or al, TridentMemoryMap64K
        mov ah, al
        mov al, GraphicsMiscellaneous
        out dx, ax                      ; graphics controller: a 64 KB window at A000
        mov dx, SequencerIndexPort
        mov al, TridentVersion
        out dx, al                      ; sequencer index: the version register
        inc dx
        in al, dx                       ; reading it selects the new-mode registers
        dec dx
        mov ah, bl
        xor ah, TridentBankInvert
        mov al, TridentBank
        out dx, ax                      ; sequencer: the bank
        sti
        ret
