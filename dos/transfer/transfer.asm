; Ends a row: moves DS:SI up to the next row's data, so that each row is
; read through a small offset and only a row (plus at most 15 bytes) has
; to fit in 64 KB, and BP on by %1 to the next row's entry; CF set while
; rows are left.
%macro nextRow 1
        mov ax, si
        mov cl, 4
        shr ax, cl
        mov dx, ds
        add ax, dx
        mov ds, ax
        and si, 0x0F
        add bp, %1
        cmp bp, [cs:VS(rowTableStop)]
%endmacro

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
        mov dx, copyRawLineAcrossBanks
        cmp word [PictureEncoding], LayoutEncodingRunLength
        je .runLength
        ; A raw line stored whole needs no clip.
        mov bx, copyRawLine
        test ax, ax
        jle .raw
        cmp ax, [VS(lineCounts) + LineCounts.lineBytes]
        jne .raw
        mov bx, copyWholeRawLine
.raw:
        xchg ax, bx
        jmp .routines
.runLength:
        mov ax, decodeRunLine
        mov dx, decodeRunLineAcrossBanks
.routines:
        mov [VS(lineRoutine)], ax
        mov [VS(crossingLineRoutine)], dx
        ; Rows drawn: the picture's, cut at the screen's.
        mov cx, [PictureHeight]
        mov ax, [VS(geometry) + DisplayGeometry.screenHeight]
        cmp cx, ax
        jle .rowsCounted
        xchg ax, cx
.rowsCounted:
        test cx, cx
        jle .done
        ; The loops keep everything in registers: BP walks the row table,
        ; DS:SI the picture data, ES is the video window.
        mov bp, VS(rowTable)
        mov si, [PictureDataOffset]
        mov es, [VS(geometry) + DisplayGeometry.videoSegment]
        cmp byte [VS(bankedMode)], 0
        jne .banked
        shl cx, 1
        add cx, bp
        mov [VS(rowTableStop)], cx
        call isPlanar
        je .planar
        ; The Map Mask stays at all planes, as the mode set left it: in the
        ; 16-colour modes a one-bit line reaches every plane.
.row:
        mov di, [cs:bp]
        call [cs:VS(lineRoutine)]
        nextRow 2
        jb .row
        jmp .rowsDone
.planar:
        ; Every plane line goes to the row's own start, through its plane's
        ; Map Mask, while the source goes on; the mask after the last plane
        ; ends the row.
        mov al, 1
        shl al, cl
        mov [VS(planeStop)], al
.planarRow:
        mov ah, 1
.plane:
        mov di, [cs:bp]
        setPlaneMask
        push ax
        call [cs:VS(lineRoutine)]
        pop ax
        shl ah, 1
        cmp ah, [cs:VS(planeStop)]
        jne .plane
        nextRow 2
        jb .planarRow
        ; Planar rows leave the Map Mask at their last plane; the picture
        ; hands the adapter back with all planes enabled, as the mode set
        ; left them.
        mov ah, MapMaskAllPlanes
        setPlaneMask
        jmp .rowsDone
.banked:
        ; A banked mode takes one line a row, whatever the depth: the row's
        ; bank first, then its line, going on in the next bank where the
        ; window offset wraps when the row may cross into it.
        shl cx, 1
        shl cx, 1                       ; four bytes an entry
        add cx, bp
        mov [VS(rowTableStop)], cx
.bankedRow:
        mov ax, [cs:bp + BankedRowEntry.bank]   ; AH: whether it crosses
        call selectBank
        mov di, [cs:bp + BankedRowEntry.offset]
        test ah, ah
        jnz .crossing
        call [cs:VS(lineRoutine)]
        jmp .bankedNext
.crossing:
        call [cs:VS(crossingLineRoutine)]
.bankedNext:
        nextRow BankedRowEntry_size
        jb .bankedRow
.rowsDone:
        push cs
        pop ds
        push cs
        pop es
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
