; Counts timer ticks with its own INT 1Ch handler until it has seen N.
; Command tail: N, wait (1: HLT between ticks, 0: busy loop), keep (1: leave
; the hook installed at exit), direct (1: change the vector by writing the
; table, 0: through DOS). Prints the BIOS tick count (INT 1Ah) and exits
; with the number of ticks counted.
%include "dos.inc"
        org     100h
        mov     si, 81h
        call    next_number
        mov     [target], ax
        call    next_number
        mov     [halt], al
        call    next_number
        mov     [keep], al
        call    next_number
        mov     [direct], al

        mov     ax, 351Ch
        int     21h
        mov     [old], bx
        mov     [old + 2], es
        mov     dx, hook
        mov     ax, cs
        call    set_vector

.wait:  mov     ax, [count]
        cmp     ax, [target]
        jae     .done
        cmp     byte [halt], 0
        je      .wait
        hlt
        jmp     .wait

.done:  cmp     byte [keep], 0
        jne     .report
        mov     dx, [old]
        mov     ax, [old + 2]
        call    set_vector
.report:
        mov     ah, 00h
        int     1Ah
        mov     ax, dx
        call    print_hex16
        mov     al, [count]
        mov     ah, 4Ch
        int     21h

; set_vector: INT 1Ch <- AX:DX, through DOS or by writing the table.
set_vector:
        cmp     byte [direct], 0
        jne     .direct
        push    ds
        mov     ds, ax
        mov     ax, 251Ch
        int     21h
        pop     ds
        ret
.direct:
        push    es
        xor     bx, bx
        mov     es, bx
        cli
        mov     [es:1Ch * 4], dx
        mov     [es:1Ch * 4 + 2], ax
        sti
        pop     es
        ret

hook:   inc     word [cs:count]
        iret

%include "routines.inc"
count:  dw      0
target: dw      0
old:    dd      0
halt:   db      0
keep:   db      0
direct: db      0
