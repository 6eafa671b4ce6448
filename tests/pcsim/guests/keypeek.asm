; Looks at the keyboard buffer (AH=01h) twice, reads one key (AH=00h) and
; looks again; prints the character seen or "-" for an empty buffer.
%include "dos.inc"
        org     100h
        call    peek
        call    peek
        mov     ah, 00h
        int     16h
        mov     dl, al
        mov     ah, 02h
        int     21h
        call    peek
        exit    0
peek:   mov     ah, 01h
        int     16h
        mov     dl, '-'
        jz      .show
        mov     dl, al
.show:  mov     ah, 02h
        int     21h
        ret
