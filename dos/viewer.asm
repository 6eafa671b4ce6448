; The viewer: one flat real-mode image for every PC from the 8088 on.
;
; DOS loads the image at offset 0 of the program's code segment and starts
; it there: the entry jump first, then the picture header and palette at
; the fixed places a maker fills in, then code, tables and texts, and last
; the ViewerState record with its buffers. viewerEnd is the image's length;
; the stack and then the picture data follow it. Zero-initialised data is
; part of the image as real zeros: DOS does not clear the memory it loads
; into, and the maker copies the image unchanged.
        cpu 8086
        bits 16
        org 0

%include "layout.inc"
%include "platform/cpu.inc"
%include "platform/static_assert.inc"
%include "platform/dos.inc"
%include "platform/bios.inc"
%include "display/adapter.inc"
%include "display/vga_registers.inc"
%include "display/hercules_registers.inc"
%include "display/vbe.inc"
%include "viewer/state.inc"

entryJump:
        jmp near runViewer              ; over the header and palette
%include "picture/header.asm"

%include "viewer/run_viewer.asm"
%include "viewer/parse_switches.asm"
%include "viewer/hold.asm"
%include "display/detect_base.asm"
%include "display/io_addresses.asm"
%include "display/super_vga.asm"
%include "display/chips/vesa.asm"
%include "display/chips/paradise.asm"
%include "display/chips/ati.asm"
%include "display/chips/trident.asm"
%include "display/chips/oak.asm"
%include "display/chips/tseng.asm"
%include "display/display_mode.asm"
%include "display/hercules.asm"
%include "display/row_table.asm"
%include "display/bank_switch.asm"
%include "transfer/plane_mask.asm"
%include "transfer/transfer.asm"
%include "transfer/line.asm"
%include "transfer/run_line.asm"
%include "colour/palette.asm"
%include "colour/ega_colour.asm"
%include "colour/retrace.asm"
%include "colour/fade.asm"
%include "platform/dos.asm"
%include "viewer/messages.asm"
%include "viewer/state.asm"
viewerEnd:

; The viewer and its stack must fit in one 64 KB segment with the data
; start.
staticAssert DataStart <= 0xFFF0, "the viewer and its stack must fit in one segment"
