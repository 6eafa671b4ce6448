; Calls the test card's far-called ROM routine at C000:0020 with DX = 5,
; prints the AX it returns and exits with code 0.
%include "dos.inc"
        org     100h
        mov     dx, 5
        call    0C000h:0020h
        call    print_hex16
        exit    0
%include "routines.inc"
