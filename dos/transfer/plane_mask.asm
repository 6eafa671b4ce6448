; setPlaneMask: selects the memory planes that processor writes reach (the
; sequencer's Map Mask), in two byte writes.
;   In:       AH = plane mask
;   Out:      -
;   Clobbers: AL, DX
setPlaneMask:
        mov dx, SequencerIndexPort
        mov al, SequencerMapMask
        out dx, al                      ; sequencer index: Map Mask
        inc dx
        mov al, ah
        out dx, al                      ; Map Mask: the planes written
        ret
