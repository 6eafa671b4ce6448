; Never ends: a jump to itself.
        org     100h
        jmp     $
