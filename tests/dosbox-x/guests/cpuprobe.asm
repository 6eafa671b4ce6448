; Tells which processor generation it runs on from what each one changed,
; and ends with it as the exit code: 0 an 8086 or 8088, 1 an 80186 or
; 80188, 2 an 80286, 3 an 80386 or later.
        cpu 8086
        org 100h

FLAGS_TOP_NIBBLE equ 0F000h     ; bits 12-15: IOPL (12-13), NT (14), 15 reserved
FLAGS_IOPL_NT    equ 07000h

        pushf                   ; keep the flags to give them back at the end
        xor bx, bx              ; BL: the generation found so far

        ; An 8086 shifts by the whole count in CL; from the 80186 on, the
        ; count is taken modulo 32.
        mov ax, 1
        mov cl, 32
        shl ax, cl              ; 8086: AX = 0; later: AX = 1
        test ax, ax
        jz .found
        inc bx

        ; The 8086 and 80186 show FLAGS bits 12-15 always set; an 80286 in
        ; real mode keeps them clear.
        pushf
        pop ax
        and ax, ~FLAGS_TOP_NIBBLE
        push ax
        popf
        pushf
        pop ax
        and ax, FLAGS_TOP_NIBBLE
        cmp ax, FLAGS_TOP_NIBBLE
        je .found
        inc bx

        ; An 80386 in real mode lets IOPL and NT be set; an 80286 does not.
        pushf
        pop ax
        or ax, FLAGS_IOPL_NT
        push ax
        popf
        pushf
        pop ax
        test ax, FLAGS_IOPL_NT
        jz .found
        inc bx

.found: popf
        mov al, bl
        mov ah, 4Ch             ; DOS: end with exit code AL
        int 21h
