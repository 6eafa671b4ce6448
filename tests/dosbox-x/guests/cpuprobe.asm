; Tells which processor generation it runs on from what each one changed,
; and ends with it as the exit code: 0 an 8086 or 8088, 1 an 80186 or
; 80188, 2 an 80286, 3 an 80386, 4 an 80486, 5 a Pentium (with CPUID, the
; family it reports). Each test runs only on a processor that passed the
; one before, so it may use that processor's instructions.
        cpu 8086
        org 100h

FLAGS_TOP_NIBBLE equ 0F000h     ; bits 12-15: IOPL (12-13), NT (14), 15 reserved
FLAGS_IOPL_NT    equ 07000h
EFLAGS_AC        equ 1 << 18    ; alignment check, from the 80486 on
EFLAGS_ID        equ 1 << 21    ; changeable where CPUID exists
CPUID_SIGNATURE  equ 1          ; CPUID leaf: family, model, stepping in EAX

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

        cpu 386
        mov eax, EFLAGS_AC      ; an 80486 lets AC change; an 80386 keeps it clear
        call flips
        jz .found
        inc bx

        mov eax, EFLAGS_ID      ; the ID flag changes where CPUID exists
        call flips
        jz .found
        cpu 586
        mov eax, CPUID_SIGNATURE
        cpuid                   ; EAX bits 8-11: the family
        mov bl, ah
        and bl, 0Fh
        cpu 8086

.found: popf
        mov al, bl
        mov ah, 4Ch             ; DOS: end with exit code AL
        int 21h

; Out: ZF clear when the EFLAGS bits set in EAX can be flipped.
; Clobbers: EAX, ECX, EDX. EFLAGS as they were.
        cpu 386
flips:  mov edx, eax
        pushfd
        pop eax
        mov ecx, eax            ; ECX: EFLAGS as they were
        xor eax, edx
        push eax
        popfd                   ; try the flipped bits
        pushfd
        pop eax
        push ecx
        popfd                   ; put EFLAGS back
        xor eax, ecx
        test eax, edx           ; the bits that changed
        ret
