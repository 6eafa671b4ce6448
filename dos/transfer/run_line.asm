; Run-length lines. A byte with both top bits set is a run: its low six
; bits count how often the next byte repeats. Any other byte is one pixel
; byte. The line ends with the code that reaches its decoded length or
; passes it; what passes it, and what lies beyond the screen, is decoded
; but not stored.
;
; The stored part of the line runs first, pixel bytes in a tight loop and
; each run in one fill cut at the clip; then the codes beyond the screen
; are stepped over. Hostile data cannot make a line run away: a run of
; count 0, which stores nothing, still moves the line one position towards
; its end, so a line takes at most lineBytes codes whatever the data holds.
; (format/run_length.h decodes such runs the same way.)
;   In:       DS:SI = the line's first code, ES:DI = where it goes
;   Out:      SI = behind the line's last code, DI behind the bytes stored
;   Clobbers: AX, BX, CX, DX

; Stores AL at ES:DI; across banks, selects the next bank once the store
; wrapped the window offset.
%macro storeByte 1
        stosb                           ; the byte into video memory
%if %1
        test di, di
        jnz %%stored
        call enterNextBank
%%stored:
%endif
%endmacro

; Stores CX (at least 1) copies of AL; flags kept in one bank.
%macro fillRun 1
%if %1
%%fill:
        storeByte 1
        loop %%fill
%else
        rep stosb                       ; the run into video memory
%endif
%endmacro

; The decoder; its argument is 1 for rows that may cross into the next bank.
%macro runLineDecoder 1
        mov bx, [cs:VS(lineCounts) + LineCounts.storeBytes]  ; bytes still to store
        mov dx, [cs:VS(lineCounts) + LineCounts.lineBytes]
        sub dx, bx                      ; positions beyond the screen
        xor ch, ch
        test bx, bx
        jg %%code
        jmp %%nothingStored
%%lastRun:
        add cx, bx                      ; only the part up to the clip
        fillRun %1
        jmp %%stored
%%empty:
        ; Count 0 stores nothing and takes one position of the line: one
        ; beyond the screen while there are any, else one of those stored.
        ; The bytes after it stay where they go, so the screen shows the
        ; line's first stored bytes, as the host decodes the line.
        test dx, dx
        jz %%storedPosition
        dec dx
        jmp %%code
%%storedPosition:
        dec bx
        jg %%code
        jmp %%stored
%%run:
        and al, LayoutRunCountMask
        mov cl, al
        lodsb                           ; the run's value
        jcxz %%empty
        sub bx, cx
        jle %%lastRun                   ; it reaches the line's end or the clip
        fillRun %1
        ; A run goes on into the next code without a jump back.
%%code:
        lodsb
        cmp al, LayoutRunFlagMask
        jae %%run
        storeByte %1
        dec bx
        jg %%code
%%stored:
        ; What is left to decode (BX is 0 or the overshoot of the last run).
        add dx, bx
        jg %%skip
        ret
%%nothingStored:
        ; A line that stores nothing still takes at least one code.
        add dx, bx
%%skip:
        lodsb
        cmp al, LayoutRunFlagMask
        jb %%one
        inc si                          ; the run's value
        and al, LayoutRunCountMask
        jz %%one
        cbw
        sub dx, ax
        jg %%skip
        jmp %%done
%%one:
        dec dx
        jg %%skip
%%done:
        ret
%endmacro

; decodeRunLine: a line inside one bank or window.
decodeRunLine:
        runLineDecoder 0

; decodeRunLineAcrossBanks: a row of a banked mode that may run past the
; end of its bank, with a bank check after every stored byte.
decodeRunLineAcrossBanks:
        runLineDecoder 1
