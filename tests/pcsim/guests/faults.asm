; Misbehaves in the way the command tail's number selects:
;   1 divide by zero, 2 jump into bytes that are no instruction,
;   3 read at an offset beyond FFFFh, 4 halt with interrupts disabled,
;   5 halt with the timer masked at the interrupt controller,
;   6 divide by zero with its own INT 0 handler (which exits with code 3),
;   7 switch the processor to protected mode,
;   8 jump far with a 32-bit offset beyond FFFFh.
%include "dos.inc"
        org     100h
        mov     si, 81h
        call    next_number
        cmp     al, 1
        je      divide
        cmp     al, 2
        je      garbage
        cmp     al, 3
        je      beyond
        cmp     al, 4
        je      cli_hlt
        cmp     al, 5
        je      masked_hlt
        cmp     al, 6
        je      caught
        cmp     al, 7
        je      protected
        cmp     al, 8
        je      far_beyond
        exit    1

divide: xor     cx, cx
        mov     ax, 1234
        div     cx
        exit    2

garbage:
        jmp     bytes
bytes:  db      0Fh, 0FFh, 0FFh, 0FFh

beyond: mov     ebx, 10000h
        mov     al, [ebx]
        exit    2

cli_hlt:
        cli
        hlt
        exit    2

masked_hlt:
        mov     al, 01h
        out     21h, al
        sti
        hlt
        exit    2

caught: mov     dx, handler
        mov     ax, 2500h
        int     21h
        jmp     divide
handler:
        exit    3

far_beyond:
        jmp     dword 1000h:00012345h

protected:
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        exit    2
%include "routines.inc"
