# The display test programs and the DOSBox machine types each one is meant
# for, as NAME:MACHINE[,MACHINE...]. Included by tests/video and available
# to the DOSBox tests, which can run the same programs
# (${VIDEO_GUEST_DIR}/NAME.COM, built by the target guest_NAME). Each
# program draws, waits for a key (INT 16h AH=0), sets text mode and exits
# with code 0.
set(VIDEO_GUESTS
  vga_planar12:vgaonly
  vga_palette12:vgaonly
  vga_mode13:vgaonly
  ega_mode10:ega
  mode6_interlace:cga,ega,vgaonly
  hercules_graphics:hercules)
set(VIDEO_GUEST_DIR "${PROJECT_BINARY_DIR}/tests/video/guests")
