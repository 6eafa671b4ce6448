# The Super VGA test programs and the DOSBox machine type each one is
# meant for, as NAME:MACHINE pairs ("-" where DOSBox has no such card).
# The DOSBox tests can run the same programs
# (${PROJECT_BINARY_DIR}/tests/video-svga/guests/NAME.COM, target guest_NAME).
set(SVGA_GUESTS
  paradise_fill:svga_paradise
  ati_fill:-
  trident_fill:-
  tseng_fill:svga_et4000
  oak_fill:-
  vesa_fill:vesa_nolfb)
# The identification program; it runs on every card and machine type.
set(SVGA_PROBE_GUEST probe)
set(SVGA_GUEST_DIR "${PROJECT_BINARY_DIR}/tests/video-svga/guests")
