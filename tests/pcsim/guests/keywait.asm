; Counts ticks with an INT 1Ch hook while it waits for a key with INT 16h
; AH=00h, then puts the vector back, prints the count and exits with the
; key's character.
%include "dos.inc"
        org     100h
        mov     ax, 351Ch
        int     21h
        mov     [old], bx
        mov     [old + 2], es
        mov     dx, hook
        mov     ax, 251Ch
        int     21h
        mov     ah, 00h
        int     16h
        push    ax
        push    ds
        lds     dx, [old]
        mov     ax, 251Ch
        int     21h
        pop     ds
        mov     ax, [count]
        call    print_hex16
        pop     ax
        mov     ah, 4Ch
        int     21h
hook:   inc     word [cs:count]
        iret
%include "routines.inc"
old:    dd      0
count:  dw      0
