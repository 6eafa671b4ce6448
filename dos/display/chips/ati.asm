; ATI: a text in the video BIOS, and the port of its extended registers
; in a word of the BIOS; extended register B2h holds the bank in bits 1-4.

AtiMarkOffset           equ 0x0031
AtiExtendedPortOffset   equ 0x0010
AtiBankRegister         equ 0xB2
AtiBankKeep             equ 0xE1

atiMark:
        db "761295520"
AtiMarkBytes            equ $ - atiMark

; atiProbe: the ATI mark in the video BIOS.
;   In:       -
;   Out:      AX = AdapterAti, or 0 to go on probing
;   Clobbers: BX, CX, DX, SI, DI
atiProbe:
        mov si, atiMark
        mov cx, AtiMarkBytes
        mov di, AtiMarkOffset
        mov ax, AdapterAti
        jmp romProbe

; atiSetMode: the chips' mode set, with the port of the extended
; registers taken from the video BIOS.
;   In:       -
;   Out:      CF set when the mode cannot be set
;   Clobbers: AX, BX, CX, DX, SI, DI
atiSetMode:
        push es
        mov ax, VideoBiosSegment
        mov es, ax
        mov ax, [es:AtiExtendedPortOffset]  ; video BIOS: the extended registers' port
        pop es
        mov [VS(atiExtendedPort)], ax
        jmp setChipMode

; atiSelectBank: extended register B2h. The register is read back and changed
; in part: no interrupt may come in between.
;   In:       AL = bank; DS = ES = the viewer's segment
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
atiSelectBank:
        mov bl, al
        shl bl, 1                       ; the bank in bits 1-4
        mov dx, [VS(atiExtendedPort)]
        cli
        mov al, AtiBankRegister
        out dx, al                      ; ATI extended index: the bank register
        inc dx
        in al, dx                       ; its other bits
        dec dx
        and al, AtiBankKeep
        or al, bl
        mov ah, al
        mov al, AtiBankRegister
        out dx, ax                      ; ATI extended register: the new bank
        sti
        ret
