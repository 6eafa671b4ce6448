; selectBank: maps 64 KB bank `bank` of video memory into the window at
; A000 by the method of the adapter's Super VGA chip, and records it in
; currentBank; does nothing when that bank is already mapped. Called by
; the transfer with the picture data in DS.
;   In:       AL = bank
;   Out:      -
;   Clobbers: -
selectBank:
        push ax
        xor ah, ah
        cmp ax, [cs:VS(currentBank)]
        je .mapped
        mov [cs:VS(currentBank)], ax
        saveRegisters
        push cs
        pop ds
        push cs
        pop es
        call [VS(selectBankRoutine)]
        restoreRegisters
.mapped:
        pop ax
        ret

; enterNextBank: selects the bank after the current one, once a store has
; wrapped the window offset to 0.
;   In:       -
;   Out:      -
;   Clobbers: -
enterNextBank:
        push ax
        mov al, [cs:VS(currentBank)]
        inc ax
        call selectBank
        pop ax
        ret
