; Reads keys with INT 16h AH=00h and prints each character; "q" ends the
; program with the key's scan code as exit code.
%include "dos.inc"
        org     100h
.next:  mov     ah, 00h
        int     16h
        push    ax
        mov     dl, al
        mov     ah, 02h
        int     21h
        pop     ax
        cmp     al, 'q'
        jne     .next
        mov     al, ah
        mov     ah, 4Ch
        int     21h
