; Paradise / Western Digital: a text in the video BIOS; the bank A
; register of the graphics controller, in 4 KB units, behind a lock.

ParadiseMarkOffset      equ 0x007D
ParadiseLock            equ 0x0F    ; graphics controller register
ParadiseUnlock          equ 0x05
ParadiseBankA           equ 0x09    ; graphics controller register
ParadiseBankShift       equ 4       ; 64 KB in 4 KB units

paradiseMark:
        db "VGA="
ParadiseMarkBytes       equ $ - paradiseMark

; paradiseProbe: the Paradise mark in the video BIOS.
;   In:       -
;   Out:      AX = AdapterParadise, or 0 to go on probing
;   Clobbers: BX, CX, DX, SI, DI
paradiseProbe:
        mov si, paradiseMark
        mov cx, ParadiseMarkBytes
        mov di, ParadiseMarkOffset
        mov ax, AdapterParadise
        ; falls through

; romProbe: the adapter when the video BIOS holds its mark.
;   In:       AX = adapter code, SI, CX, DI as romHolds takes them
;   Out:      AX = the code, or 0
;   Clobbers: CX, SI, DI
romProbe:
        call romHolds
        je .found
        xor ax, ax
.found:
        ret

; paradiseSelectBank: bank A of the graphics controller, once the lock is open.
;   In:       AL = bank; DS = ES = the viewer's segment
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI
paradiseSelectBank:
        mov cl, ParadiseBankShift
        shl al, cl
        mov ah, al
        mov al, ParadiseBankA
        xchg ax, bx
        mov dx, GraphicsIndexPort
        mov ax, ParadiseUnlock << 8 | ParadiseLock
        out dx, ax                      ; graphics controller: open the extension registers
        xchg ax, bx
        out dx, ax                      ; graphics controller: bank A
        ret
