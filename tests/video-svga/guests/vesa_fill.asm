; VESA BIOS extension: mode 101h through 4F02h; from the mode information
; of 4F01h the window granularity, the bytes per scan line (the program
; fills BytesPerScanLine x 480 bytes) and the window function, which is
; called far when there is one and replaced by INT 10h AX=4F05h when its
; segment is 0. Ends with exit code 1 when 4F00h or 4F02h fail.
        org     100h
%include "svga.inc"
        push    cs
        pop     es
        mov     ax, 4F00h
        mov     di, vbe_info
        int     10h
        cmp     ax, 004Fh
        jne     .fail
        mov     ax, 4F02h
        mov     bx, 0101h
        int     10h
        cmp     ax, 004Fh
        jne     .fail
        mov     ax, 4F01h
        mov     cx, 0101h
        mov     di, mode_info
        int     10h
        ; banks of 64 KB in window positions: 64 / WinGranularity
        mov     ax, 64
        xor     dx, dx
        div     word [mode_info + 04h]
        mov     [positions_per_bank], ax
        mov     ax, [mode_info + 10h]   ; BytesPerScanLine
        mov     cx, 480
        mul     cx
        mov     [full_banks], dx
        mov     [last_bytes], ax
        load_dac
        fill_banks
        finish  0003h
.fail:  mov     ax, 4C01h
        int     21h

select_bank:
        xor     bh, bh
        mov     ax, bx
        mul     word [positions_per_bank]
        mov     dx, ax
        xor     bx, bx                  ; BH = 0 set window, BL = 0 window A
        mov     ax, 4F05h
        cmp     word [mode_info + 0Eh], 0
        je      .bios
        call    far [mode_info + 0Ch]
        ret
.bios:  int     10h
        ret

full_banks:          dw 0
last_bytes:          dw 0
positions_per_bank:  dw 1
vbe_info:            times 256 db 0
mode_info:           times 256 db 0
