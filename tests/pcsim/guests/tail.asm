; Prints its command tail in brackets, the PSP segment from INT 21h AH=62h,
; the first word of the PSP, and exits with the tail's length byte.
%include "dos.inc"
        org     100h
        putc    '['
        mov     si, 81h
.next:  lodsb
        cmp     al, 13
        je      .end
        mov     dl, al
        mov     ah, 02h
        int     21h
        jmp     .next
.end:   putc    ']'
        mov     ah, 62h
        int     21h
        mov     ax, bx
        call    print_hex16
        call    print_space
        mov     es, bx
        mov     ax, [es:0]
        call    print_hex16
        mov     al, [80h]
        mov     ah, 4Ch
        int     21h
%include "routines.inc"
