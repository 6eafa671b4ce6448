; Executes INT n with AH = m, both given as decimal numbers in the command
; tail ("33 61" is INT 21h AH=3Dh), then exits with code 0.
%include "dos.inc"
        org     100h
        mov     si, 81h
        call    next_number
        mov     [vector], al
        call    next_number
        mov     ah, al
        xor     al, al
        db      0CDh                    ; INT
vector: db      0
        exit    0
%include "routines.inc"
