; The classic processor check on FLAGS bits 12-15: exits with 0 for an
; 8086, 2 for a 286 and 3 for a 386; prints the FLAGS words it saw (on a
; 386 also the low word that PUSHFD stores).
%include "dos.inc"
        org     100h
        pushf
        pop     ax
        and     ax, 0FFFh               ; try to clear bits 12-15
        push    ax
        popf
        pushf
        pop     ax
        call    print_hex16
        call    print_space
        and     ax, 0F000h
        cmp     ax, 0F000h
        je      .i8086                  ; they stay set: 8086
        pushf
        pop     ax
        or      ax, 7000h               ; try to set IOPL and NT
        push    ax
        popf
        pushf
        pop     ax
        call    print_hex16
        test    ax, 7000h
        jz      .i286                   ; they stay clear: 286 in real mode
        pushfd                          ; the 32-bit push shows the same bits
        pop     eax
        call    print_space
        call    print_hex16
        exit    3
.i286:  exit    2
.i8086: exit    0
%include "routines.inc"
