; Hooks INT 21h (counting, then jumping to the old handler) and INT 16h
; (calling the old handler with PUSHF / CALL FAR and returning its flags
; with RETF 2). Prints through the hooked DOS, looks at the keyboard twice
; through the hooked BIOS (the character or "-"), puts the vectors back,
; prints the two call counts and exits with code 0.
%include "dos.inc"
        org     100h
        mov     ax, 3521h
        int     21h
        mov     [old21], bx
        mov     [old21 + 2], es
        mov     ax, 3516h
        int     21h
        mov     [old16], bx
        mov     [old16 + 2], es
        mov     dx, hook21
        mov     ax, 2521h
        int     21h
        mov     dx, hook16
        mov     ax, 2516h
        int     21h

        print   text
        call    print_key_status
        mov     ah, 00h
        int     16h
        call    print_key_status

        restore_vector 16h, old16
        restore_vector 21h, old21
        call    print_space
        mov     ax, [calls21]
        call    print_hex16
        call    print_space
        mov     ax, [calls16]
        call    print_hex16
        exit    0


hook21: inc     word [cs:calls21]
        jmp     far [cs:old21]
hook16: inc     word [cs:calls16]
        pushf
        call    far [cs:old16]
        retf    2

%include "routines.inc"
text:   db      "chained $"
old21:  dd      0
old16:  dd      0
calls21: dw     0
calls16: dw     0
