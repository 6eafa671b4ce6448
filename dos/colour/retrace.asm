MaxRetracePolls         equ 0xFFFF

; waitRetraceEnd: returns once the display is not in vertical retrace; it
; never waits for a retrace to begin. Interrupts are off while it looks.
; A retrace lasts well under a millisecond: a status port that reads as in
; retrace for 65,535 polls (several frames even on a fast machine) belongs
; to no working VGA (a card named by a switch that is not there, whose
; open bus reads all ones), and the viewer stops waiting for the rest of
; the run instead of waiting for ever with interrupts off.
;   In:       -
;   Out:      -
;   Clobbers: AX, CX, DX
waitRetraceEnd:
        cmp byte [VS(retraceStuck)], 0
        jne .done
        cli
        call colourAddresses
        mov dx, MonoStatusPort
        jz .poll
        mov dx, InputStatusColourPort
.poll:
        mov cx, MaxRetracePolls
.inRetrace:
        in al, dx                       ; input status: still in vertical retrace?
        test al, InputStatusVerticalRetrace
        jz .over
        loop .inRetrace
        mov byte [VS(retraceStuck)], 1
.over:
        sti
.done:
        ret
