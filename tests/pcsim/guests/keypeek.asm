; Looks at the keyboard buffer (AH=01h) twice, reads one key (AH=00h) and
; looks again; prints the character seen or "-" for an empty buffer.
%include "dos.inc"
        org     100h
        call    print_key_status
        call    print_key_status
        mov     ah, 00h
        int     16h
        mov     dl, al
        mov     ah, 02h
        int     21h
        call    print_key_status
        exit    0
%include "routines.inc"
