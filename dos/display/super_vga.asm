; The 640x480 256-colour modes of the Super VGA chips and of the VESA BIOS
; extension: 640 bytes a row over five 64 KB banks.
;
; Each chip is one file in chips/ with its probe, its mode set and its
; bank select; this table names them, in the order of probing. A new chip
; takes five places: its file (and its %include in viewer.asm), its line
; here, its adapter code in display/adapter.inc, and its switch and help
; line in viewer/parse_switches.asm and viewer/messages.asm.

; The routines of a chip:
;   probe       In: -; Out: AX = 0 to go on probing, else the adapter code
;               found (AdapterVga: plain VGA, stop); Clobbers: all but BP
;   setMode     In: -; Out: CF set when the mode cannot be set; Clobbers: all
;   selectBank  In: AL = bank, DS = ES = the viewer's segment; Clobbers: all
;               but BP (selectBank keeps the caller's registers)
struc SuperVgaChip
  .adapter:             resw 1
  .probe:               resw 1
  .setMode:             resw 1
  .selectBank:          resw 1
endstruc
%macro superVgaChip 4
        dw %1, %2, %3, %4
%endmacro

superVgaChips:
        superVgaChip AdapterVesa,     vesaProbe,     vesaSetMode,     vesaSelectBank
        superVgaChip AdapterParadise, paradiseProbe, setChipMode,     paradiseSelectBank
        superVgaChip AdapterAti,      atiProbe,      atiSetMode,      atiSelectBank
        superVgaChip AdapterTrident,  tridentProbe,  setChipMode,     tridentSelectBank
        superVgaChip AdapterOak,      oakProbe,      setChipMode,     oakSelectBank
        superVgaChip AdapterTseng,    tsengProbe,    setChipMode,     tsengSelectBank
superVgaChipsEnd:

SuperVgaWidth           equ 640
SuperVgaHeight          equ 480
superVgaGeometry:
        dw SuperVgaWidth, SuperVgaHeight, SuperVgaWidth, GraphicsSegment

; detectSuperVga: for 256-colour pictures larger than 320x200: the VESA
; BIOS extension if it offers 640x480 with 256 colours, else one of the
; chips whose 640x480 256-colour mode the viewer knows, else plain VGA.
;   In:       -
;   Out:      AX = adapter code
;   Clobbers: BX, CX, DX, SI, DI, BP
detectSuperVga:
        mov bx, superVgaChips
.probe:
        push bx
        call [bx + SuperVgaChip.probe]
        pop bx
        test ax, ax
        jnz .done
        add bx, SuperVgaChip_size
        cmp bx, superVgaChipsEnd
        jb .probe
        mov ax, AdapterVga
.done:
        ret

; setSuperVgaMode: enters the 640x480 256-colour mode of the adapter's
; chip and takes its bank select for the transfer.
;   In:       AX = a Super VGA adapter code
;   Out:      CF set when the mode cannot be set
;   Clobbers: AX, BX, CX, DX, SI, DI, BP
setSuperVgaMode:
        mov bx, superVgaChips - SuperVgaChip_size
.find:
        add bx, SuperVgaChip_size
        cmp ax, [bx + SuperVgaChip.adapter]
        jne .find                       ; every Super VGA code has its line
        mov ax, [bx + SuperVgaChip.selectBank]
        mov [VS(selectBankRoutine)], ax
        jmp [bx + SuperVgaChip.setMode]

; setChipMode: the chips' mode set: the adapter code is the BIOS mode.
;   In:       -
;   Out:      CF clear
;   Clobbers: AX, BX, CX, DX, SI, DI
setChipMode:
        mov al, [VS(adapter)]
        call setVideoMode
        call loadDacPalette
        mov cx, SuperVgaHeight
        mov bx, SuperVgaWidth
        ; falls through

; setBankedGeometry: the geometry and row table of a banked mode: 640
; wide and as tall as the rows the table holds, so that no row is drawn
; past them (a VESA BIOS may report fewer than 480; its row stride lives
; only in the table).
;   In:       CX = rows, at most 480; BX = bytes per row
;   Out:      CF clear
;   Clobbers: AX, CX, DX, SI, DI
setBankedGeometry:
        mov si, superVgaGeometry
        push cx
        call copyGeometry
        pop cx
        mov [VS(geometry) + DisplayGeometry.screenHeight], cx
        jmp buildSuperVgaRowTable

; romHolds: compares the video BIOS with a text.
;   In:       SI = the text, CX = its length, DI = its offset in the ROM
;   Out:      ZF set when the ROM holds it there
;   Clobbers: CX, SI, DI
romHolds:
        push es
        push ax
        mov ax, VideoBiosSegment
        mov es, ax
        repe cmpsb                      ; the text against the video BIOS ROM
        pop ax
        pop es
        ret

; inBothNibbles: a bank number for the chips that take it in both halves
; of a register (read and write bank).
;   In:       AL = bank
;   Out:      AL = its low nibble, twice
;   Clobbers: AH, CL
inBothNibbles:
        and al, 0x0F
        mov ah, al
        mov cl, 4
        shl al, cl
        or al, ah
        ret
