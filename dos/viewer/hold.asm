; Holding the picture on screen, and the timer hook of a timed hold.

; Ticks counted per second of hold: the timer runs at 18.2 Hz, so a hold
; is a little shorter than its seconds.
TicksPerSecond          equ 18

; holdPicture: keeps the picture on screen: until a key ("/W" not given),
; not at all ("/W0"), or for a number of seconds, which "/KEY" lets a key
; cut short. Sets exitCode to the character of the key that ended the
; hold.
;   In:       -
;   Out:      -
;   Clobbers: AX, BX, CX, DX
holdPicture:
        mov ax, [VS(holdSeconds)]
        test ax, ax
        js .waitForKey
        jz .done
        ; The vector calls run with interrupts off, so that no tick comes
        ; while the vector is read or changed.
        mov ax, DosGetVector << 8 | TimerTickVector
        cli
        int DosVector                   ; DOS: ES:BX = the tick vector
        sti
        mov [VS(savedTickVector)], bx
        mov [VS(savedTickVector) + 2], es
        push cs
        pop es
        ; The countdown is still 0: ticks that come now change nothing.
        mov dx, timerTickEntry
        call setTickVector
        mov ax, [VS(holdSeconds)]
        mov cx, TicksPerSecond
        mul cx
        mov [VS(tickCountdown)], ax
        ; Idles until the timer hook has counted the hold down, testing
        ; with interrupts off so that no tick can fall between the test and
        ; the halt: STI takes effect only after the HLT, so a tick that is
        ; pending wakes the HLT instead of coming before it.
.wait:
        cli
        cmp word [VS(tickCountdown)], 0
        je .over
        sti
        hlt
        jmp .wait
.over:
        sti
        push ds
        lds dx, [VS(savedTickVector)]
        call setTickVector
        pop ds
.done:
        ret
.waitForKey:
        mov ah, KeyboardRead
        int KeyboardVector              ; BIOS: wait for a key, AL = its character
        mov [VS(exitCode)], al
        ret

; timerTickEntry: the INT 1Ch handler during a timed hold. It saves every
; register, switches to the viewer's segment and to a stack of its own
; (DOS may run hardware interrupts on a stack elsewhere), runs
; timerTickHook, and restores everything.
;   In:       -
;   Out:      -
;   Clobbers: -
timerTickEntry:
        sti                             ; other interrupts may come, as in any tick handler
        saveRegisters
        mov ax, cs
        mov ds, ax
        mov es, ax
        cli
        mov [VS(interruptedStack)], sp
        mov [VS(interruptedStack) + 2], ss
        mov ss, ax
        mov sp, VS(rowTable) + ViewerStateTickStackTop - ViewerState.rowTable
        sti
        cld
        call timerTickHook
        cli
        mov ss, [VS(interruptedStack) + 2]
        mov sp, [VS(interruptedStack)]
        restoreRegisters
        iret

; timerTickHook: at every tick of a timed hold: with "/KEY", a waiting key
; ends the hold at this tick (it stays in the keyboard buffer); otherwise
; one tick less.
;   In:       DS = the viewer's segment
;   Out:      -
;   Clobbers: AX
timerTickHook:
        cmp word [VS(tickCountdown)], 0
        je .done
        cmp word [VS(keyEndsHold)], 0
        je .count
        mov ah, KeyboardStatus
        int KeyboardVector              ; BIOS: ZF clear when a key waits, AL = its character
        jz .count
        mov word [VS(tickCountdown)], 1
        mov [VS(exitCode)], al
.count:
        dec word [VS(tickCountdown)]
.done:
        ret
