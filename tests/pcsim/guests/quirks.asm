; Where an 8086 differs from its successors without lacking anything: the
; first number of the command tail picks one, the program prints AX
; afterwards and exits. 0: PUSH SP, POP AX, AX - SP (FFFE when the pushed
; SP is the one after the push, 0 when the one before); 1: 1 shifted left
; by CL = 33; 2: 8000h shifted right arithmetically by 40; 3: 1 rotated left
; through a clear carry by 35; 4: 1 shifted left by 17; 5: 1234h rotated
; left by 36; 6: 8000h shifted right arithmetically by 20; 7: 1 rotated
; left through a clear carry by 20; 8 (386 only): 80000000h shifted right
; arithmetically by 20, low word; 9: 8000h shifted right by 20; 10: 80h
; in AL shifted right arithmetically by 12. The exit code is CL afterwards.
%include "dos.inc"
        cpu     8086
        org     100h
        mov     si, 81h
        call    next_number
        cmp     al, 1
        je      shift
        cmp     al, 2
        je      arithmetic
        cmp     al, 3
        je      through_carry
        cmp     al, 4
        je      below_mask
        cmp     al, 5
        je      rotate
        cmp     al, 6
        je      arithmetic_below_mask
        cmp     al, 7
        je      through_carry_below_mask
        cmp     al, 8
        je      double_word
        cmp     al, 9
        je      logical_below_mask
        cmp     al, 10
        je      byte_arithmetic
        push    sp
        pop     ax
        sub     ax, sp
        jmp     done
shift:  mov     ax, 1
        mov     cl, 33
        shl     ax, cl
        jmp     done
arithmetic:
        mov     ax, 8000h
        mov     cl, 40
        sar     ax, cl
        jmp     done
through_carry:
        mov     ax, 1
        mov     cl, 35
        clc
        rcl     ax, cl
        jmp     done
below_mask:
        mov     ax, 1
        mov     cl, 17
        shl     ax, cl
        jmp     done
rotate: mov     ax, 1234h
        mov     cl, 36
        rol     ax, cl
        jmp     done
arithmetic_below_mask:
        mov     ax, 8000h
        mov     cl, 20
        sar     ax, cl
        jmp     done
through_carry_below_mask:
        mov     ax, 1
        mov     cl, 20
        clc
        rcl     ax, cl
        jmp     done
logical_below_mask:
        mov     ax, 8000h
        mov     cl, 20
        shr     ax, cl
        jmp     done
byte_arithmetic:
        mov     ax, 0080h
        mov     cl, 12
        sar     al, cl
        jmp     done
double_word:
        cpu     386
        mov     eax, 80000000h
        mov     cl, 20
        sar     eax, cl
        cpu     8086
done:   call    print_hex16
        mov     al, cl                  ; CL after the shift, as the exit code
        mov     ah, 4Ch
        int     21h
%include "routines.inc"
