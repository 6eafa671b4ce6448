; Where a VGA's CRTC and status registers sit: 3Dxh with a colour
; monitor, 3Bxh with a monochrome one, as bit 0 of its miscellaneous
; output register says.

; colourAddresses: whether the CRTC and status registers sit at 3Dxh.
;   In:       -
;   Out:      ZF clear for the colour addresses
;   Clobbers: AL, DX
colourAddresses:
        mov dx, MiscOutputReadPort
        in al, dx                       ; miscellaneous output: the I/O address select
        test al, MiscOutputIoAddress
        ret
