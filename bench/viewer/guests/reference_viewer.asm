; The yardstick for the viewer's row transfer: the loops a careful 8086
; programmer writes by hand to move one picture of the bench onto a VGA
; screen. It has the viewer's file layout (a near jump, then the picture
; header and palette, which the composer fills in), so it runs on exactly
; the same file as the viewer. It knows only what the bench gives it:
; pictures that fit the screen exactly, 4 bits a pixel in mode 12h, 8 bits
; in mode 13h, or 640x480 with 8 bits in the Paradise mode 5Fh with its
; 64 KB banks; raw or run-length lines that end where a line ends; no
; clipping, palette or switches. It waits for a key, then returns to text
; mode.
;
; Data moves from DS:SI to ES:DI: REP MOVSW for raw lines, and for
; run-length lines a loop that keeps a literal byte to LODSB, CMP, STOSB
; and the end-of-line test, and a run to one REP STOSB. A banked line that
; reaches the end of the window takes a slower loop that watches DI; the
; others run as on a linear screen.
        cpu     8086
        bits    16
        org     0

HEADER_WIDTH    equ     0Bh
HEADER_HEIGHT   equ     0Dh
HEADER_BPL      equ     0Fh
HEADER_BITS     equ     11h
HEADER_ENCODING equ     13h
RUN_LENGTH      equ     2
RUN_FLAGS       equ     0C0h            ; a code byte at or above this is a run
RUN_COUNT       equ     3Fh
PLANES          equ     4
SEQ_INDEX       equ     3C4h
SEQ_MAP_MASK    equ     02h
VIDEO_SEGMENT   equ     0A000h
GC_INDEX        equ     3CEh
PARADISE_LOCK   equ     0Fh             ; graphics controller: 05h opens the extensions
PARADISE_UNLOCK equ     05h
PARADISE_BANK_A equ     09h             ; bank A in 4 KB units
BANK_UNITS      equ     4               ; 64 KB banks: bank n is 16 * n units

        jmp     near start
        times   336h - ($ - $$) db 0     ; picture header and palette

start:  push    cs
        pop     ds
        mov     ax, VIDEO_SEGMENT
        mov     es, ax
        cld
        mov     ax, [HEADER_HEIGHT]
        mov     [rows_left], ax
        mov     ax, [HEADER_BPL]
        mov     bx, 13h                 ; BIOS mode
        mov     byte [planes], 1
        cmp     word [HEADER_BITS], 8
        je      .linear
        mov     ax, [HEADER_WIDTH]      ; planar: plane lines of width / 8
        mov     cl, 3
        shr     ax, cl
        mov     byte [planes], PLANES
        mov     bx, 12h
.linear:
        mov     [line_bytes], ax
        cmp     word [HEADER_ENCODING], RUN_LENGTH
        jne     .raw
        mov     word [line_routine], decode_line
.raw:   cmp     bx, 13h
        jne     .set_mode
        cmp     word [HEADER_WIDTH], 320
        jne     banked
.set_mode:
        mov     ax, bx
        int     10h
        mov     si, data_start
        xor     di, di

row:    mov     [cs:row_start], di
        mov     ah, 1                   ; map mask of the first plane
        mov     bl, [cs:planes]
plane:  cmp     byte [cs:planes], 1
        je      .line
        mov     di, [cs:row_start]
        mov     dx, SEQ_INDEX
        mov     al, SEQ_MAP_MASK
        out     dx, ax                  ; sequencer: write the plane in AH only
        shl     ah, 1
.line:  call    [cs:line_routine]
        dec     bl
        jnz     plane
        call    next_row
        jnz     row

hold:   mov     ah, 0                   ; hold until a key
        int     16h
        mov     ax, 3
        int     10h
        mov     ax, 4C00h
        int     21h

; copy_line: one raw line of line_bytes from DS:SI to ES:DI.
; Clobbers CX.
copy_line:
        mov     cx, [cs:line_bytes]
copy_cx:
        shr     cx, 1
        rep     movsw
        adc     cx, cx
        rep     movsb
        ret

; decode_line: one run-length line from DS:SI to ES:DI.
; Clobbers AL, CX, DX.
decode_line:
        mov     dx, di
        add     dx, [cs:line_bytes]     ; where the line ends on screen
        xor     ch, ch
.code:  lodsb
        cmp     al, RUN_FLAGS
        jae     .run
        stosb
        cmp     di, dx
        jb      .code
        ret
.run:   and     al, RUN_COUNT
        mov     cl, al
        lodsb
        rep     stosb
        cmp     di, dx
        jb      .code
        ret

; next_row: moves DS:SI on to keep SI small, counts the row.
; Out: ZF set after the last row. Clobbers AX, CX.
next_row:
        mov     ax, si
        mov     cl, 4
        shr     ax, cl
        mov     cx, ds
        add     cx, ax
        mov     ds, cx
        and     si, 0Fh
        dec     word [cs:rows_left]
        ret

; 640x480 with 256 colours on a Paradise card: one stream of rows through
; the 64 KB window; the bank moves on when DI wraps to 0.
banked: mov     ax, 5Fh
        int     10h
        mov     dx, GC_INDEX
        mov     ax, (PARADISE_UNLOCK << 8) | PARADISE_LOCK
        out     dx, ax                  ; graphics controller: open the Paradise registers
        call    select_bank
        mov     si, data_start
        xor     di, di
.row:   mov     ax, di
        add     ax, [cs:line_bytes]
        jc      .crossing               ; the line reaches the window's end
        call    [cs:line_routine]
        jmp     .next
.crossing:
        cmp     word [cs:line_routine], decode_line
        je      .decode
        mov     cx, di                  ; bytes left in this bank: 10000h - DI
        neg     cx
        push    ax                      ; the bytes behind the bank's end

        call    copy_cx
        call    next_bank
        pop     cx
        call    copy_cx
        jmp     .next
.decode:
        call    decode_crossing_line
.next:  call    next_row
        jnz     .row
        jmp     hold

; decode_crossing_line: one run-length line from DS:SI to ES:DI that
; reaches the end of the bank: every byte stored watches DI.
; Clobbers AL, CX, DX.
decode_crossing_line:
        mov     dx, [cs:line_bytes]     ; bytes the line still needs
.code:  lodsb
        cmp     al, RUN_FLAGS
        jb      .literal
        and     al, RUN_COUNT
        xor     ch, ch
        mov     cl, al
        sub     dx, cx
        lodsb
.run:   stosb
        test    di, di
        jnz     .more
        call    next_bank
.more:  loop    .run
        jmp     .line_done
.literal:
        stosb
        dec     dx
        test    di, di
        jnz     .line_done
        call    next_bank
.line_done:
        test    dx, dx
        jg      .code
        ret

; next_bank, select_bank: the Paradise bank A window moves on one 64 KB
; bank, or to the bank in `bank`. Keeps all registers.
next_bank:
        inc     byte [cs:bank]
select_bank:
        push    ax
        push    cx
        push    dx
        mov     dx, GC_INDEX
        mov     ah, [cs:bank]
        mov     cl, BANK_UNITS
        shl     ah, cl
        mov     al, PARADISE_BANK_A
        out     dx, ax                  ; graphics controller: bank A offset
        pop     dx
        pop     cx
        pop     ax
        ret

line_routine    dw      copy_line
line_bytes      dw      0
rows_left       dw      0
row_start       dw      0
planes          db      0
bank            db      0

viewer_end      equ     $ - $$
data_start      equ     (viewer_end + 512 + 15) & ~15
