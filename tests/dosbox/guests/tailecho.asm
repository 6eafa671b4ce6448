; Prints a fixed line, then its command tail in brackets, and ends with the
; exit code given by the decimal number at the start of the tail (leading
; spaces skipped, taken modulo 256; 0 when there is none).
        cpu 8086
        org 100h

TAIL_LENGTH     equ 80h
TAIL_TEXT       equ 81h

        mov ah, 09h             ; DOS: print text up to "$"
        mov dx, greeting
        int 21h
        mov ah, 09h
        mov dx, open_bracket
        int 21h

        mov si, TAIL_TEXT
        mov cl, [TAIL_LENGTH]
        xor ch, ch
        jcxz .closed
.echo:  mov dl, [si]
        mov ah, 02h             ; DOS: print the character in DL
        int 21h
        inc si
        loop .echo
.closed:
        mov ah, 09h
        mov dx, close_bracket
        int 21h

        mov si, TAIL_TEXT
        mov cl, [TAIL_LENGTH]
        xor ch, ch
        xor bl, bl              ; the number so far
        jcxz .done
.skip:  cmp byte [si], ' '
        jne .digit
        inc si
        loop .skip
        jmp .done
.digit: mov al, [si]
        sub al, '0'
        cmp al, 9
        ja .done
        xchg al, bl
        mov ah, 10
        mul ah
        add bl, al
        inc si
        loop .digit
.done:  mov al, bl
        mov ah, 4Ch             ; DOS: end with exit code AL
        int 21h

greeting        db "Hello from the DOS guest.", 13, 10, "$"
open_bracket    db "Tail: [$"
close_bracket   db "]", 13, 10, "$"
