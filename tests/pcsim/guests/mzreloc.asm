; An MZ executable with a relocation, code at image paragraph 1 with IP 0,
; and its stack in the extra memory the header asks for. Prints CS, DS
; (loaded through the relocated word), SS and SP, then a text from the data
; segment, and exits with code 7.
%include "dos.inc"
        bits    16
        org     0
header:
        db      "MZ"
        dw      file_bytes % 512
        dw      (file_bytes + 511) / 512
        dw      1                       ; relocations
        dw      header_bytes / 16
        dw      stack_paragraphs        ; extra paragraphs needed
        dw      0FFFFh                  ; extra paragraphs wanted
        dw      stack_segment           ; SS, relative to the image
        dw      stack_paragraphs * 16   ; SP
        dw      0                       ; checksum
        dw      0                       ; IP
        dw      1                       ; CS, relative to the image
        dw      relocations - header
        dw      0                       ; overlay
relocations:
        dw      data_fixup - image, 0
        align   16, db 0
header_bytes equ $ - header

image:
        times   16 db 90h               ; image paragraph 0: not code
code:
        mov     ax, cs
        call    print_hex16
        call    print_space
        mov     ax, (data - image) / 16  ; a paragraph number the loader relocates
data_fixup equ $ - 2
        mov     ds, ax
        call    print_hex16
        call    print_space
        mov     ax, ss
        call    print_hex16
        call    print_space
        mov     ax, sp
        call    print_hex16
        call    print_space
        mov     dx, text - data
        mov     ah, 09h
        int     21h
        mov     ax, 4C07h
        int     21h
%include "routines.inc"
        align   16, db 0
data:
text:   db      "relocated$"
        align   16, db 0
image_end:
file_bytes equ image_end - header
stack_segment equ (image_end - image) / 16
stack_paragraphs equ 16
