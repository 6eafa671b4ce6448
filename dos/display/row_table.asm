; The row-address tables.

; buildRowOffsets: fills the RowAddressTable for a mode without banks, one
; offset into the video window per screen row: rows go round-robin into
; mask + 1 banks of InterleaveBankBytes, screenBytesPerLine apart in each.
;   In:       DL = interleave mask (0 for a linear layout); geometry set
;   Out:      CF clear
;   Clobbers: AX, BX, CX, DX, SI, DI
buildRowOffsets:
        mov cx, [VS(geometry) + DisplayGeometry.screenHeight]
        mov bx, [VS(geometry) + DisplayGeometry.screenBytesPerLine]
        mov di, VS(rowTable)
        xor ax, ax                      ; the row's offset
        xor si, si                      ; the first row of its group of interleaved rows
        mov dh, al                      ; the row's bank in its group
.row:
        stosw
        add ax, InterleaveBankBytes
        inc dh
        and dh, dl
        jnz .next
        add si, bx                      ; a new group: one line further down in bank 0
        mov ax, si
.next:
        loop .row
        clc
        ret

LastFlaggedDistance     equ 0xFFFE

; buildSuperVgaRowTable: fills the RowAddressTable for a banked mode whose
; rows lie bytesPerRow apart from the start of video memory; a row is
; flagged when it may run past the end of its 64 KB bank.
;   In:       CX = rows, BX = bytes per row
;   Out:      CF clear
;   Clobbers: AX, CX, DX, SI, DI
buildSuperVgaRowTable:
        mov di, VS(rowTable)
        mov dx, LastFlaggedDistance
        sub dx, bx                      ; rows from this offset on may cross
        xor ax, ax                      ; the row's offset in its bank
        xor si, si                      ; its bank
        jcxz .done
.row:
        mov [di + BankedRowEntry.offset], ax
        xchg ax, si
        mov [di + BankedRowEntry.bank], al
        xchg ax, si
        mov byte [di + BankedRowEntry.crossesBank], 0
        cmp ax, dx
        jb .fits
        inc byte [di + BankedRowEntry.crossesBank]
.fits:
        add di, BankedRowEntry_size
        add ax, bx
        adc si, 0
        loop .row
.done:
        clc
        ret
