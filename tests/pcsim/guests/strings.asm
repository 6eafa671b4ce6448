; String instructions that the machine runs in shares or stops at the
; segment's limit. The command tail's number selects:
;   0 REPE CMPSB, REPNE SCASB (16- and 32-bit counts) and REP MOVSB whose
;     counts, flags and pointers afterwards must be what the processor
;     leaves, wherever a timer tick interrupts them; exit code 0, or the
;     number of the first check that failed
;   1 A32 STD REP STOSB from offset 7 that runs below offset 0, with its
;     own general protection handler: exit code 0 when the fault came with
;     CS:IP at the instruction, ECX holding the 8 iterations left and the
;     8 bytes in the segment written, else the failed check's number
;   2 the same without a handler
%include "dos.inc"
        org     100h
LENGTH  equ     200
DIFFER  equ     150             ; the first position where the buffers differ
        mov     si, 81h
        call    next_number
        cmp     al, 1
        je      limit
        cmp     al, 2
        je      unhandled
        cld
        ; REPE CMPSB: stops after comparing position DIFFER, ZF clear.
        mov     si, first
        mov     di, second
        mov     cx, LENGTH
        repe    cmpsb
        mov     al, 1
        jz      fail
        cmp     cx, LENGTH - DIFFER - 1
        jne     fail
        mov     al, 2
        cmp     si, first + DIFFER + 1
        jne     fail
        ; REPNE SCASB with a 32-bit count: finds the 'Y' at DIFFER, ZF set.
        mov     edi, second
        mov     ecx, LENGTH
        mov     al, 'Y'
        a32     repne scasb
        mov     al, 3
        jnz     fail
        cmp     ecx, LENGTH - DIFFER - 1
        jne     fail
        mov     al, 4
        cmp     edi, second + DIFFER + 1
        jne     fail
        ; REPE CMPSB over equal buffers runs out its count with ZF set.
        mov     si, first
        mov     di, first
        mov     cx, LENGTH
        repe    cmpsb
        mov     al, 5
        jnz     fail
        jcxz    .copy
        jmp     fail
.copy:  ; REP MOVSB copies the whole count.
        mov     si, first
        mov     di, copy
        mov     cx, LENGTH
        rep     movsb
        mov     al, 6
        or      cx, cx
        jnz     fail
        mov     si, first
        mov     di, copy
        mov     cx, LENGTH
        repe    cmpsb
        jnz     fail
        exit    0
fail:   mov     ah, 4Ch
        int     21h

limit:  take_vector 0Dh, protection, old_protection
unhandled:
        push    ds
        pop     es
        std
        mov     ax, 0ABABh
        mov     edi, 7
        mov     ecx, 16
at_rep: a32     rep stosb
        cld
        exit    9               ; the processor went on past the limit

; The fault's frame: IP, CS, FLAGS of the faulting instruction.
protection:
        restore_vector 0Dh, old_protection
        pop     bx
        pop     dx
        pop     ax
        mov     al, 10
        cmp     bx, at_rep
        jne     fail
        mov     ax, cs
        cmp     dx, ax
        mov     al, 11
        jne     fail
        cmp     ecx, 8
        mov     al, 12
        jne     fail
        mov     al, 13
        cld
        xor     di, di
        mov     cx, 8
.check: cmp     byte [di], 0ABh
        jne     fail
        inc     di
        loop    .check
        exit    0
%include "routines.inc"
old_protection: dd 0
first:  times LENGTH db 'a'
second: times DIFFER db 'a'
        db      'Y'
        times LENGTH - DIFFER - 1 db 'a'
copy:   times LENGTH db 0
