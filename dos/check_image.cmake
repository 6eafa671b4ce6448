# Checks the linked viewer image and prints its size.
#   cmake -DELF=viewer.elf -DBIN=viewer.bin -DNM=nm -P check_image.cmake
# The flat binary must be exactly viewerEnd bytes long: anything else means
# objcopy dropped trailing zeros or the linker placed data behind the end.
execute_process(COMMAND "${NM}" "${ELF}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${ELF}")
endif()
if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] viewerEnd\n")
  message(FATAL_ERROR "${ELF} has no viewerEnd symbol")
endif()
math(EXPR viewer_end "0x${CMAKE_MATCH_1}")
file(SIZE "${BIN}" size)
if(NOT size EQUAL viewer_end)
  message(FATAL_ERROR "viewer image is ${size} bytes but viewerEnd is ${viewer_end}")
endif()
message(STATUS "viewer image: ${size} bytes")
