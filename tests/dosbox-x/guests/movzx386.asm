; One 386 instruction among 8086 ones: MOVZX AX, BL (0F B6 C3). A 386
; runs it and ends with exit code 41h ('A', from BL). An 8086 has no 0F
; opcodes: it takes 0Fh for POP CS, which pops the CS pushed for it and
; carries on in the same segment, and B6 C3 for MOV DH, 0C3h; AX keeps 86
; and becomes the exit code.
        cpu 8086
        org 100h

ON_A_386  equ 'A'
ON_AN_8086 equ 86

        mov bp, sp
        mov bl, ON_A_386
        mov ax, ON_AN_8086
        push cs                 ; for an 8086's POP CS
        cpu 386
        movzx ax, bl
        cpu 8086
        mov sp, bp              ; a 386 left the CS on the stack
        mov ah, 4Ch             ; DOS: end with exit code AL
        int 21h
