; Moves bytes over the bus in known amounts, then exits. The tail gives
; the count N, then the kind: 0 REP MOVSW of N words within the program's
; segment, 1 REP STOSB of N bytes into the text screen at B800:0000,
; 2 REP LODSB of N bytes from it, 3 a loop of N LODSB/STOSB pairs, 4 a
; loop of N OUT DX, AL / IN AL, DX pairs.
%include "dos.inc"
        cpu     8086
        org     100h
TEXT_SEGMENT    equ     0B800h
NO_DEVICE_PORT  equ     02F0h
SOURCE          equ     4000h
DESTINATION     equ     8000h

        mov     si, 81h
        call    next_number
        mov     cx, ax
        call    next_number
        mov     bx, ax
        mov     si, SOURCE
        mov     di, DESTINATION
        mov     dx, NO_DEVICE_PORT
        cld
        cmp     bl, 1
        je      to_screen
        cmp     bl, 2
        je      from_screen
        cmp     bl, 3
        je      byte_loop
        cmp     bl, 4
        je      port_loop
        rep     movsw
        exit    0
to_screen:
        mov     ax, TEXT_SEGMENT
        mov     es, ax
        xor     di, di
        rep     stosb
        exit    0
from_screen:
        mov     ax, TEXT_SEGMENT
        mov     ds, ax
        xor     si, si
        rep     lodsb
        exit    0
byte_loop:
        lodsb
        stosb
        loop    byte_loop
        exit    0
port_loop:
        out     dx, al
        in      al, dx
        loop    port_loop
        exit    0
%include "routines.inc"
