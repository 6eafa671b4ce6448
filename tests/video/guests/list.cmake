# The display test programs and the DOSBox machine type each one is meant
# for, as NAME:MACHINE pairs. Included by tests/video/guests and available
# to the DOSBox tests, which can run the same programs
# (${PROJECT_BINARY_DIR}/tests/video/guests/NAME.COM, target guest_NAME).
set(VIDEO_GUESTS
  vga_planar12:vgaonly
  vga_mode13:vgaonly
  ega_mode10:ega
  cga_mode6:cga
  hercules_graphics:hercules)
set(VIDEO_GUEST_DIR "${PROJECT_BINARY_DIR}/tests/video/guests")
