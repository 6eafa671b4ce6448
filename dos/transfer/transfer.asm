; transferPicture: puts the picture into video memory, row by row from the
; top, clipped to the screen, straight from where DOS loaded it.
;
; Lines move from DS:SI (the picture data) to ES:DI (the video window);
; the routines of a line read the line counts through CS.
;   In:       -
;   Out:      -
;   Clobbers: AX, BX, CX, DX, SI, DI, BP
transferPicture:
        ; One-bit and byte-per-pixel lines are bytesPerLine long; the plane
        ; lines of planar pictures follow from the width alone.
        mov ax, [PictureBytesPerLine]
        call isPlanar
        jne .counted
        mov ax, [PictureWidth]
        add ax, 7
        mov cl, 3
        shr ax, cl                      ; (width + 7) / 8, unsigned
.counted:
        mov [VS(lineCounts) + LineCounts.lineBytes], ax
        mov dx, [VS(geometry) + DisplayGeometry.screenBytesPerLine]
        cmp ax, dx
        jle .clipped
        xchg ax, dx
.clipped:
        mov [VS(lineCounts) + LineCounts.storeBytes], ax
        mov ax, copyRawLine
        mov dx, copyRawLineAcrossBanks
        cmp word [PictureEncoding], LayoutEncodingRunLength
        jne .routines
        mov ax, decodeRunLine
        mov dx, decodeRunLineAcrossBanks
.routines:
        mov [VS(lineRoutine)], ax
        mov [VS(crossingLineRoutine)], dx
        mov ax, [PictureDataOffset]
        mov [VS(sourcePosition)], ax
        mov [VS(sourcePosition) + 2], cs
        mov cx, [PictureHeight]         ; rows left
.row:
        mov ax, [VS(currentRow)]
        cmp ax, [VS(geometry) + DisplayGeometry.screenHeight]
        jge .rowsDone
        test cx, cx
        jle .rowsDone
        push cx
        call transferRow
        pop cx
        inc word [VS(currentRow)]
        dec cx
        jmp .row
.rowsDone:
        ; Planar rows leave the Map Mask at their last plane; the picture
        ; hands the adapter back with all planes enabled, as the mode set
        ; left them.
        cmp word [VS(currentRow)], 0
        je .done
        cmp byte [VS(bankedMode)], 0
        jne .done
        call isPlanar
        jne .done
        mov ah, MapMaskAllPlanes
        jmp setPlaneMask
.done:
        ret

; isPlanar: whether the picture has 2, 3 or 4 bits per pixel.
;   In:       -
;   Out:      ZF set for a planar picture; CX = bits per pixel
;   Clobbers: -
isPlanar:
        mov cx, [PictureBitsPerPixel]
        cmp cx, LayoutMinPlanarBitsPerPixel
        jl .no
        cmp cx, LayoutMaxPlanarBitsPerPixel
        jg .no
        cmp cx, cx
.no:
        ret

; transferRow: moves the row currentRow from sourcePosition, then moves
; sourcePosition on to the next row. The data is read through a 16-bit
; offset: each row starts from a segment moved up to its own start, so
; only a row (plus at most 15 bytes) has to fit in 64 KB.
;   In:       DS = ES = the viewer's segment
;   Out:      rowAdvance set
;   Clobbers: AX, BX, CX, DX, SI, DI, BP
transferRow:
        mov bx, [VS(currentRow)]
        shl bx, 1
        cmp byte [VS(bankedMode)], 0
        jne .banked
        mov di, [VS(rowTable) + bx]
        call isPlanar
        mov es, [VS(geometry) + DisplayGeometry.videoSegment]
        lds si, [VS(sourcePosition)]
        je .planes
        ; The Map Mask stays at all planes, as the mode set left it: in the
        ; 16-colour modes a one-bit line reaches every plane.
        call transferLine
        jmp .moved
.planes:
        ; Every plane line goes to the row's own start, through its plane's
        ; Map Mask, while the source goes on.
        mov ah, 1
.plane:
        call setPlaneMask
        push ax
        push cx
        push di
        call transferLine
        pop di
        pop cx
        pop ax
        shl ah, 1
        loop .plane
        jmp .moved
.banked:
        ; A banked mode takes one line a row, whatever the depth.
        shl bx, 1
        add bx, VS(rowTable)
        call transferBankedLine
.moved:
        push cs
        pop ds
        push cs
        pop es
        mov bx, [VS(sourcePosition)]
        xchg ax, si
        sub ax, bx
        mov [VS(lineCounts) + LineCounts.rowAdvance], ax
        mov dx, bx
        and dx, 0x0F
        add dx, ax
        mov [VS(sourcePosition)], dx
        mov cl, 4
        shr bx, cl
        add [VS(sourcePosition) + 2], bx
        ret

; transferLine: moves one line or plane line, raw or run-length by the
; picture's encoding, inside one window.
;   In:       DS:SI = the line, ES:DI = where it goes
;   Out:      SI = the next line, DI behind the bytes stored
;   Clobbers: AX, BX, CX, DX
transferLine:
        jmp [cs:VS(lineRoutine)]

; transferBankedLine: moves the row of a banked mode: selects the row's
; bank, then copies or decodes its line, going on in the next bank where
; the window offset wraps when the row may cross into it.
;   In:       BX = the row's BankedRowEntry; DS = ES = the viewer's segment
;   Out:      DS:SI = the next row's data
;   Clobbers: AX, BX, CX, DX, DI, BP, ES
transferBankedLine:
        mov al, [bx + BankedRowEntry.bank]
        call selectBank
        mov di, [bx + BankedRowEntry.offset]
        mov bp, VS(lineRoutine)
        cmp byte [bx + BankedRowEntry.crossesBank], 0
        je .line
        mov bp, VS(crossingLineRoutine)
.line:
        mov es, [VS(geometry) + DisplayGeometry.videoSegment]
        lds si, [VS(sourcePosition)]
        jmp [cs:bp]
