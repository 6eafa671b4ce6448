; The VESA BIOS extension: mode 101h (640x480, 256 colours) through the
; BIOS, banks through its window function or INT 10h.

MaxGranularityShift     equ 6       ; 64 KB windows in 1 KB units

; vesaProbe: a VESA BIOS whose mode list holds 101h. The list is read no
; further than VbeMaxModes entries when its end mark is missing.
;   In:       -
;   Out:      AX = AdapterVesa, or 0 to go on probing
;   Clobbers: BX, CX, DX, SI, DI
vesaProbe:
        call readControllerInformation
        jne .no
        push es
        les si, [VS(vbeControllerInfo) + VbeVideoModePointer]
        mov cx, VbeMaxModes
.mode:
        es lodsw                        ; the next mode of the BIOS's list
        cmp ax, VbeModeListEnd
        je .notListed
        cmp ax, VbeMode640x480x256
        je .listed
        loop .mode
.notListed:
        pop es
.no:
        xor ax, ax
        ret
.listed:
        pop es
        mov ax, AdapterVesa
        ret

; readControllerInformation: the VBE controller information block.
;   In:       -
;   Out:      ZF set when the BIOS answered
;   Clobbers: AX, BX, CX, DX, SI, DI
readControllerInformation:
        mov ax, VbeControllerInformation
        xor bx, bx
        xor cx, cx
        mov di, VS(vbeControllerInfo)
        ; falls through

; vesaCall: a VBE function with the other registers zero.
;   In:       AX = function, BX, CX, DI as the function takes them
;   Out:      ZF set when AX came back as VbeSupported
;   Clobbers: AX, BX, CX, DX, SI, DI
vesaCall:
        xor dx, dx
        int VideoBiosVector             ; video BIOS: a VBE function
        cmp ax, VbeSupported
        ret

; vesaSetMode: mode 101h through the BIOS. A VESA BIOS that lacks the mode
; refuses to set it and leaves the text screen as it was: drawing on would
; put the picture nowhere and its colours into the text screen, and report
; success. The mode information comes first: the rows, the row stride and
; the window are taken from it, so a BIOS that cannot give it, or gives no
; rows, gets no mode set either.
;   In:       -
;   Out:      CF set when the mode cannot be set
;   Clobbers: AX, BX, CX, DX, SI, DI
vesaSetMode:
        call readControllerInformation
        jne .refused
        mov ax, VbeModeInformation
        mov cx, VbeMode640x480x256
        mov di, VS(vbeModeInfo)
        call vesaCall
        jne .refused
        cmp word [VS(vbeModeInfo) + VbeYResolution], 0
        je .refused
        mov ax, VbeSetMode
        mov bx, VbeMode640x480x256
        call vesaCall
        jne .refused
        call loadDacPalette
        mov ax, [VS(vbeModeInfo) + VbeWinSize]
        mov cx, [VS(vbeModeInfo) + VbeWinGranularity]
        call computeGranularityShift
        mov [VS(vesaGranularityShift)], bx
        mov si, VS(vbeModeInfo) + VbeWinFuncPointer
        mov di, VS(vesaWindowFunction)
        movsw
        movsw
        mov cx, [VS(vbeModeInfo) + VbeYResolution]
        cmp cx, SuperVgaHeight
        jbe .rows
        mov cx, SuperVgaHeight
.rows:
        mov bx, [VS(vbeModeInfo) + VbeBytesPerScanLine]
        mov word [VS(currentBank)], 0xFFFF
        jmp setBankedGeometry
.refused:
        stc
        ret

; computeGranularityShift: the window position of a 64 KB bank counts in
; units of the window granularity: bank << shift, with the shift from the
; window's size and granularity: 0 when their quotient is no power of two
; from 2 to 64, and for a BIOS that reports no granularity (no division).
;   In:       AX = window size, CX = granularity (KB)
;   Out:      BX = shift, 0..6
;   Clobbers: AX, CX, DX
computeGranularityShift:
        xor bx, bx
        jcxz .done
        xor dx, dx
        div cx
.shift:
        inc bx
        cmp bx, MaxGranularityShift
        ja .none
        mov cl, bl
        mov dx, 1
        shl dx, cl
        cmp ax, dx
        jne .shift
        ret
.none:
        xor bx, bx
.done:
        ret

; vesaSelectBank: window A to the bank, through the window function when
; the BIOS names one, else through INT 10h; both take the same registers.
;   In:       AL = bank; DS = ES = the viewer's segment
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
vesaSelectBank:
        mov cl, [VS(vesaGranularityShift)]
        xor ah, ah
        shl ax, cl
        xchg ax, dx                     ; DX = the window position
        mov ax, VbeWindowControl
        xor bx, bx                      ; BH = 0 set, BL = 0 window A
        xor cx, cx
        xor si, si
        xor di, di
        cmp word [VS(vesaWindowFunction) + 2], 0
        je .bios
        call far [VS(vesaWindowFunction)]  ; VBE window function: move window A
        ret
.bios:
        int VideoBiosVector             ; video BIOS: move window A
        ret
