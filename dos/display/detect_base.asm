; Finding the display adapter when no switch named one.

EgaInformationUnanswered equ VideoEgaInformation  ; BL as it went in

; detectBaseAdapter: VGA, EGA, Hercules, CGA or none, probed in that
; order. A VGA BIOS answers the state information call; an EGA BIOS the
; EGA information call, in any video mode. Memory at A000 proves nothing:
; memory-expanded XT clones (and the cga and hercules machines of DOSBox)
; have RAM there, which would take the picture and show nothing, so the
; viewer never writes there to look.
;   In:       -
;   Out:      AX = adapter code, also in adapter
;   Clobbers: BX, CX, DX, SI, DI
detectBaseAdapter:
        mov ax, VideoStateInformation
        xor bx, bx
        mov di, VS(stateInformation)
        int VideoBiosVector             ; video BIOS: functionality and state into ES:DI
        cmp al, VideoStateSupported
        mov ax, AdapterVga
        je .found
        mov ax, VideoAlternateSelect << 8
        mov bx, VideoEgaInformation
        xor cx, cx
        int VideoBiosVector             ; video BIOS: EGA information, BL = memory size
        cmp bl, EgaInformationUnanswered
        mov ax, AdapterEga
        jne .found
        mov ax, VideoGetMode << 8
        int VideoBiosVector             ; video BIOS: AL = the current mode
        cmp al, ModeMonochromeText
        mov ax, AdapterCga
        jne .found
        call detectHercules
        mov ax, AdapterHercules
        jc .found
        mov ax, AdapterNone
.found:
        mov [VS(adapter)], ax
        ret

WatchedTickChanges      equ 2

; detectHercules: bit 7 of the status port follows the vertical sync on a
; Hercules card, some fifty times a second; on an MDA it does not move (it
; may read 0 or 1). So the card is a Hercules when the bit changes within
; one whole tick of the BIOS clock (55 ms, more than two frames). The watch
; lasts until the tick count has changed twice, so that it spans a whole
; tick; a Hercules card answers at its first sync, within a frame.
;   In:       -
;   Out:      CF set for a Hercules card
;   Clobbers: AX, BX, CX, DX, SI
detectHercules:
        call readTicks
        mov si, dx
        mov bh, WatchedTickChanges
        mov dx, MonoStatusPort
        in al, dx                       ; Hercules status: the sync level now
        and al, HerculesStatusVerticalSync
        mov bl, al
.watch:
        mov dx, MonoStatusPort
        in al, dx                       ; Hercules status: has the sync moved?
        and al, HerculesStatusVerticalSync
        cmp al, bl
        stc
        jne .done
        call readTicks
        cmp dx, si
        je .watch
        mov si, dx
        dec bh
        jnz .watch
        clc
.done:
        ret

; readTicks: the BIOS tick count since midnight.
;   In:       -
;   Out:      CX:DX = ticks
;   Clobbers: AX
readTicks:
        mov ah, TimeOfDayReadTicks
        int TimeOfDayVector             ; BIOS: CX:DX = ticks since midnight
        ret
