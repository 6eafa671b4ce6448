; Oak Technology: an identification value read back from port 3DEh;
; extended register 11h takes the bank in both nibbles.

OakIndexPort            equ 0x3DE
OakProbeIndex           equ 0x1A
OakBank                 equ 0x11    ; extended register

; What port 3DEh reads after index 1Ah went in: the index's five bits
; under the chip's identification in the top three, 010b on the OTI-067
; (5Ah) and 011b (7Ah) on another chip of the family with its registers.
oakIdentifications:
        db 0x5A, 0x7A
OakIdentificationCount  equ $ - oakIdentifications

; oakProbe: the identification port 3DEh reads back an Oak value.
;   In:       -
;   Out:      AX = AdapterOak, or 0 to go on probing
;   Clobbers: BX, CX, DX, SI, DI
oakProbe:
        mov dx, OakIndexPort
        mov al, OakProbeIndex
        out dx, al                      ; Oak index
        nop                             ; the identification's own pause, one instruction (shorter than ioDelay)
        in al, dx                       ; reads back an Oak chip's identification
        mov di, oakIdentifications
        mov cx, OakIdentificationCount
        repne scasb
        mov ax, AdapterOak
        je .found
        xor ax, ax
.found:
        ret

; oakSelectBank: extended register 11h, the bank in both nibbles.
;   In:       AL = bank; DS = ES = the viewer's segment
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
oakSelectBank:
        call inBothNibbles
        mov ah, al
        mov al, OakBank
        mov dx, OakIndexPort
        out dx, ax                      ; Oak extended register: the bank
        ret
