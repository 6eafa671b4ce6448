; Counts ticks with an INT 1Ch hook while it waits for a key with INT 16h
; AH=00h, then puts the vector back, prints the count and exits with the
; key's character.
%include "dos.inc"
        org     100h
        take_vector 1Ch, hook, old
        mov     ah, 00h
        int     16h
        push    ax
        restore_vector 1Ch, old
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
