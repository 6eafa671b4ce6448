; Writes through every form of EBP- and BP-based address while DS points
; elsewhere: all of them must use SS. SS = the program's segment; the
; bytes land at SS:E000h and up. Exits with code 0.
%include "dos.inc"
        org     100h
        mov     ax, ds
        add     ax, 1000h
        mov     ds, ax                  ; outside the program's memory
        mov     ebp, 0E000h
        xor     eax, eax
        mov     byte [ebp], 11h         ; 32-bit, disp8 (0)
        mov     byte [ebp + 1], 22h     ; 32-bit, disp8
        mov     byte [dword ebp + 2], 33h ; 32-bit, disp32
        mov     byte [ebp + eax + 3], 44h ; SIB with EBP as base, disp8
        mov     bp, 0E004h
        mov     byte [bp], 55h          ; 16-bit, disp8 (0)
        mov     byte [bp + 1], 66h      ; 16-bit, disp8
        push    cs
        pop     ds
        exit    0
