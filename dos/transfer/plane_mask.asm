; setPlaneMask: selects the memory planes that processor writes reach (the
; sequencer's Map Mask), in two byte writes. A macro: the planar row loop
; sets it for every plane line.
;   In:       AH = plane mask
;   Out:      -
;   Clobbers: AL, DX
%macro setPlaneMask 0
        mov dx, SequencerIndexPort
        mov al, SequencerMapMask
        out dx, al                      ; sequencer index: Map Mask
        inc dx
        mov al, ah
        out dx, al                      ; Map Mask: the planes written
%endmacro
