; The yardstick for the viewer's row transfer: the simplest loops that move
; one picture of the bench onto a VGA screen, written by hand. It has the
; viewer's file layout (a near jump, then the picture header and palette,
; which the composer fills in), so it runs on exactly the same file as the
; viewer. It knows only what the bench gives it: pictures that fit the
; screen exactly, 4 bits a pixel in mode 12h, 8 bits in mode 13h, or 640x480
; with 8 bits in the Paradise mode 5Fh with its 64 KB banks; raw or
; run-length; no clipping, palette or switches. It waits for a key, then
; returns to text mode.
        bits    16
        org     0

HEADER_WIDTH    equ     0Bh
HEADER_HEIGHT   equ     0Dh
HEADER_BPL      equ     0Fh
HEADER_BITS     equ     11h
HEADER_ENCODING equ     13h
RUN_LENGTH      equ     2
SEQ_INDEX       equ     3C4h
SEQ_MAP_MASK    equ     02h
VIDEO_SEGMENT   equ     0A000h
GC_INDEX        equ     3CEh
PARADISE_LOCK   equ     0Fh             ; graphics controller: 05h opens the extensions
PARADISE_UNLOCK equ     05h
PARADISE_BANK_A equ     09h             ; bank A in 4 KB units

        jmp     near start
        times   336h - ($ - $$) db 0     ; picture header and palette

start:  mov     ax, cs
        mov     ds, ax
        mov     ax, VIDEO_SEGMENT
        mov     es, ax
        mov     ax, [HEADER_BPL]
        mov     [cs:line_bytes], ax
        mov     ax, [HEADER_HEIGHT]
        mov     [cs:rows_left], ax
        mov     al, 1                   ; planes a row
        cmp     word [HEADER_BITS], 8
        je      .linear
        mov     ax, [HEADER_WIDTH]      ; planar: plane lines of width / 8
        shr     ax, 3
        mov     [cs:line_bytes], ax
        mov     al, 4
.linear:
        mov     [cs:planes], al
        mov     ax, 13h
        cmp     byte [cs:planes], 1
        je      .wide
        mov     ax, 12h
        jmp     .set_mode
.wide:  cmp     word [HEADER_WIDTH], 320
        je      .set_mode
        jmp     banked
.set_mode:
        int     10h
        mov     si, data_start
        xor     di, di

row:    mov     [cs:row_start], di
        mov     ah, 1                   ; map mask of the first plane
plane:  cmp     byte [cs:planes], 1
        je      .copy
        mov     dx, SEQ_INDEX
        mov     al, SEQ_MAP_MASK
        out     dx, ax
        mov     di, [cs:row_start]
.copy:  cmp     word [cs:HEADER_ENCODING], RUN_LENGTH
        je      .decode
        mov     cx, [cs:line_bytes]
        rep movsb
        jmp     .next_plane
.decode:
        mov     bx, di
        add     bx, [cs:line_bytes]     ; where the line ends on screen
.code:  lodsb
        cmp     al, 0C0h
        jb      .literal
        and     al, 3Fh
        movzx   cx, al
        lodsb
        rep stosb
        jmp     .line_done
.literal:
        stosb
.line_done:
        cmp     di, bx
        jb      .code
.next_plane:
        shl     ah, 1
        cmp     byte [cs:planes], 1
        je      .next_row
        cmp     ah, 10h
        jb      plane
.next_row:
        mov     ax, si                  ; keep the source offset small
        shr     ax, 4
        mov     bx, ds
        add     bx, ax
        mov     ds, bx
        and     si, 0Fh
        dec     word [cs:rows_left]
        jnz     row

hold:   mov     ah, 0                   ; hold until a key
        int     16h
        mov     ax, 3
        int     10h
        mov     ax, 4C00h
        int     21h

; 640x480 with 256 colours on a Paradise card: one linear stream of rows
; through the 64 KB window; the bank moves on whenever DI wraps to 0.
banked: mov     ax, 5Fh
        int     10h
        mov     dx, GC_INDEX
        mov     ax, (PARADISE_UNLOCK << 8) | PARADISE_LOCK
        out     dx, ax
        mov     byte [cs:bank], 0
        call    select_bank
        mov     si, data_start
        xor     di, di
.row:   cmp     word [cs:HEADER_ENCODING], RUN_LENGTH
        je      .decode
        mov     cx, [cs:line_bytes]
        mov     ax, di                  ; bytes left in this bank: 10000h - DI
        neg     ax
        jz      .copy                   ; DI = 0: a whole bank ahead
        cmp     cx, ax
        jbe     .copy
        sub     cx, ax                  ; copy to the bank's end first
        xchg    cx, ax
        rep movsb
        call    next_bank
        mov     cx, ax
.copy:  rep movsb
        test    di, di
        jnz     .next_row
        call    next_bank
        jmp     .next_row
.decode:
        mov     bx, [cs:line_bytes]     ; bytes the line still needs
.code:  lodsb
        cmp     al, 0C0h
        jb      .literal
        and     al, 3Fh
        movzx   cx, al
        sub     bx, cx
        lodsb
.run:   stosb
        test    di, di
        jnz     .more
        call    next_bank
.more:  loop    .run
        jmp     .line_done
.literal:
        stosb
        dec     bx
        test    di, di
        jnz     .line_done
        call    next_bank
.line_done:
        cmp     bx, 0
        jg      .code
.next_row:
        mov     ax, si
        shr     ax, 4
        mov     bx, ds
        add     bx, ax
        mov     ds, bx
        and     si, 0Fh
        dec     word [cs:rows_left]
        jnz     .row
        jmp     hold

next_bank:
        inc     byte [cs:bank]
select_bank:
        push    ax
        push    dx
        mov     dx, GC_INDEX
        mov     ah, [cs:bank]
        shl     ah, 4
        mov     al, PARADISE_BANK_A
        out     dx, ax
        pop     dx
        pop     ax
        ret

line_bytes      dw      0
rows_left       dw      0
row_start       dw      0
planes          db      0
bank            db      0

viewer_end      equ     $ - $$
data_start      equ     (viewer_end + 512 + 15) & ~15
