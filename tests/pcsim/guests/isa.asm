; One instruction of the 186 or later, picked by the first number of the
; command tail, then exit with code 0: the processor models run what
; their processor has and refuse the rest. Case N starts at offset
; 300h + N * 10h, so that a refusal names a known address. With a second
; number of 1 the program first takes the invalid-opcode vector (INT 6):
; its handler prints the address it was given and exits with code 6;
; with 2 it takes the BOUND vector (INT 5) in the same way, exit code 5.
%include "dos.inc"
        cpu     8086                    ; all but the cases runs on an 8086
        org     100h
NO_DEVICE_PORT  equ     02F0h
CASES_AT        equ     300h

        mov     si, 81h
        call    next_number
        mov     bx, ax
        call    next_number
        mov     cx, ax
        push    bx
        cmp     cx, 1
        jne     .bound
        take_vector 06h, invalid_opcode, old_vector
.bound: cmp     cx, 2
        jne     .go
        take_vector 05h, out_of_bounds, old_vector
.go:    pop     bx
        push    ds
        pop     es
        mov     cl, 4
        shl     bx, cl
        add     bx, CASES_AT
        mov     bp, sp
        sub     sp, 32                  ; words for POPA to take
        mov     si, buffer
        mov     di, buffer
        mov     dx, NO_DEVICE_PORT
        xor     cx, cx                  ; REP cases do nothing
        xor     ax, ax
        cld
        jmp     bx
done:   exit    0

invalid_opcode:                         ; INT 6: the faulting instruction's IP
        pop     ax
        call    print_hex16
        exit    6

out_of_bounds:                          ; INT 5: the BOUND instruction's IP
        pop     ax
        call    print_hex16
        exit    5

%include "routines.inc"
old_vector:     dd      0
buffer:         times 16 db 0
bounds:         dw      0, 7FFFh
narrow:         dw      1, 2            ; AX = 0 lies outside

%macro case 1                           ; case %1 starts here
        times (CASES_AT - 100h) + (%1) * 10h - ($ - $$) db 0CCh
%endmacro

        cpu     686
        case 0
        pusha
        popa
        jmp     done
        case 1
        popa
        jmp     done
        case 2
        bound   ax, [bounds]
        jmp     done
        case 3
        arpl    [buffer], ax
        jmp     done
        case 4
        mov     al, [fs:buffer]
        jmp     done
        case 5
        mov     al, [gs:buffer]
        jmp     done
        case 6
        mov     eax, 12345678h
        jmp     done
        case 7
        lea     ax, [ebx]
        jmp     done
        case 8
        push    word 1234h
        pop     ax
        jmp     done
        case 9
        imul    ax, bx, 300
        jmp     done
        case 10
        push    byte 12
        pop     ax
        jmp     done
        case 11
        imul    ax, bx, 3
        jmp     done
        case 12
        insb
        jmp     done
        case 13
        insw
        jmp     done
        case 14
        outsb
        jmp     done
        case 15
        outsw
        jmp     done
        case 16
        shl     al, 3
        jmp     done
        case 17
        shl     ax, 3
        jmp     done
        case 18
        enter   4, 0
        leave
        jmp     done
        case 19
        leave
        jmp     done
        case 20
        smsw    ax
        jmp     done
        case 21
        movzx   ax, bl
        jmp     done
        case 22
        jz      near .next
.next:  jmp     done
        case 23
        setz    al
        jmp     done
        case 24
        rep     movsd
        jmp     done
        case 25
        movzx   ax, byte [es:bx]
        jmp     done
        case 26
        rep     insb
        jmp     done
        case 27
        bswap   eax
        jmp     done
        case 28
        cpuid
        jmp     done
        case 29
        cmove   ax, bx
        jmp     done
        case 30
        xadd    [buffer], al
        jmp     done
        case 31                         ; 8086 code with every kind the decoder looks at
        pushf
        popf
        rep     movsb
        es      lodsb
        mov     ax, ss
        mov     ss, ax
        sti
        jmp     done
        case 32
        bound   ax, [narrow]
        jmp     done
        case 33
        bound   ax, [si + bounds - buffer]
        jmp     done
        case 34
        bound   ax, [es:bx + bounds - (CASES_AT + 34 * 10h)]
        jmp     done
