; Shows a known picture in VGA mode 13h and waits for a key, like a viewer:
; pixel (x, y) gets colour (x XOR y) AND 0FFh, and DAC entry i holds
;   red = (9 * i) mod 64, green = i / 4, blue = 21 * (i / 64),
; 256 different colours whose neighbours differ by far more than a screen
; comparison's tolerance. The key's character code becomes the exit code,
; after the return to text mode. 8086 code, so that it runs on every
; processor the emulators offer.
        cpu 8086
        org 100h

SCREEN_WIDTH    equ 320
SCREEN_HEIGHT   equ 200
VIDEO_SEGMENT   equ 0A000h
DAC_WRITE_INDEX equ 3C8h
DAC_DATA        equ 3C9h

        mov ax, 0013h           ; BIOS: set mode 13h
        int 10h

        mov dx, DAC_WRITE_INDEX
        xor al, al
        out dx, al
        inc dx                  ; DAC_DATA: red, green, blue per entry
        xor bx, bx
.dac:   mov al, bl
        mov ah, 9
        mul ah
        and al, 63
        out dx, al              ; red
        mov al, bl
        mov cl, 2
        shr al, cl
        out dx, al              ; green
        mov al, bl
        mov cl, 6
        shr al, cl
        mov ah, 21
        mul ah
        out dx, al              ; blue
        inc bx
        cmp bx, 256
        jb .dac

        mov ax, VIDEO_SEGMENT
        mov es, ax
        xor di, di
        xor dx, dx              ; y
.row:   xor cx, cx              ; x
.pixel: mov ax, cx
        xor ax, dx
        stosb
        inc cx
        cmp cx, SCREEN_WIDTH
        jb .pixel
        inc dx
        cmp dx, SCREEN_HEIGHT
        jb .row

        xor ah, ah              ; BIOS: wait for a key, AL = its character
        int 16h
        push ax
        mov ax, 0003h           ; back to text mode
        int 10h
        pop ax
        mov ah, 4Ch             ; DOS: end with exit code AL
        int 21h
