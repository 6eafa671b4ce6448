; Prints what a program learns from the BIOS and DOS: equipment word
; (INT 11h), memory size (INT 12h), DOS version (INT 21h AH=30h), video
; mode (INT 10h AH=0Fh), the byte at C000:0003, the model byte at
; F000:FFFE, port 300h (no device there), then the time of day (INT 1Ah)
; after two halts and again, each as CX DX AL.
%include "dos.inc"
        org     100h
        int     11h
        call    print_hex16
        call    print_space
        int     12h
        call    print_hex16
        call    print_space
        mov     ah, 30h
        int     21h
        call    print_hex16
        call    print_space
        mov     ah, 0Fh
        int     10h
        call    print_hex16
        call    print_space
        mov     ax, 0C000h
        mov     es, ax
        mov     al, [es:3]
        call    print_hex8
        call    print_space
        mov     ax, 0F000h
        mov     es, ax
        mov     al, [es:0FFFEh]
        call    print_hex8
        call    print_space
        mov     dx, 300h
        in      al, dx
        call    print_hex8
        call    print_space
        sti
        hlt
        hlt
        call    time
        call    time
        exit    0
time:   mov     ah, 00h
        int     1Ah
        push    ax
        mov     ax, cx
        call    print_hex16
        call    print_space
        mov     ax, dx
        call    print_hex16
        call    print_space
        pop     ax
        call    print_hex8
        call    print_space
        ret
%include "routines.inc"
