; The picture header and palette at their fixed places in the image, with
; the values the viewer is shipped with; a maker fills in the picture's own
; fields and palette and appends the data. Every number comes from the
; layout include.

; Places the next byte at image offset %1, and fails the build if the bytes
; before it already passed that offset.
%macro placeAt 1
        times (%1) - ($ - $$) db 0
        times ($ - $$) - (%1) db 0      ; negative, an error, when passed
%endmacro

        placeAt LayoutHeaderOffset
pictureHeader:
        placeAt LayoutFieldSignature
        dw LayoutHeaderSignature
        placeAt LayoutFieldVersionMajor
        dw LayoutViewerVersionMajor
        placeAt LayoutFieldVersionMinor
        dw LayoutViewerVersionMinor
        placeAt LayoutFieldDataOffset
        dw viewerEnd - $$ + LayoutStackBytes  ; the data start before its paragraph alignment
        placeAt LayoutFieldCreatorText
        db LayoutCreatorText
        placeAt LayoutPaletteOffset
picturePalette:
        times LayoutPaletteBytes db 0
        placeAt LayoutViewerCodeOffset

; The picture's fields, as the viewer reads them.
PictureWidth            equ LayoutFieldWidth
PictureHeight           equ LayoutFieldHeight
PictureBytesPerLine     equ LayoutFieldBytesPerLine
PictureBitsPerPixel     equ LayoutFieldBitsPerPixel
PictureEncoding         equ LayoutFieldEncoding
PictureDataOffset       equ LayoutFieldDataOffset

; The data start: viewerEnd plus the stack area, on the next paragraph
; boundary. The stack segment DOS sets up sits right below it.
DataStart               equ (viewerEnd - $$ + LayoutStackBytes + 15) & ~15

; computeDataStart: sets the header's data offset to the data start; the
; value the file holds is never used.
;   In:       DS = the viewer's segment
;   Out:      -
;   Clobbers: -
computeDataStart:
        mov word [PictureDataOffset], DataStart
        ret
