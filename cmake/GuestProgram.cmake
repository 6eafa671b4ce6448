# Small DOS programs used as test guests of the simulated PC and of DOSBox.
#
#   add_guest_program(NAME SOURCE)
#
# assembles SOURCE (relative to the calling directory) with NASM as a flat
# binary into ${CMAKE_CURRENT_BINARY_DIR}/NAME.COM and defines the target
# guest_NAME, built by default. The source decides its own layout: `org 100h`
# for a .COM program, or a hand-written MZ header. Sources may %include files
# from the calling directory and from tests/guests; NASM's dependency file
# makes an edit of any of them assemble the program again (written by a
# preprocessing pass: NASM 2.16's -MD leaves the includes out).
find_program(NASM_EXECUTABLE nasm REQUIRED)

function(add_guest_program name source)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}.COM")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${NASM_EXECUTABLE}" -f bin
            -I "${CMAKE_CURRENT_SOURCE_DIR}/" -I "${PROJECT_SOURCE_DIR}/tests/guests/"
            -M -MF "${out}.d" -MT "${out}" "${CMAKE_CURRENT_SOURCE_DIR}/${source}"
    COMMAND "${NASM_EXECUTABLE}" -f bin -w+all
            -I "${CMAKE_CURRENT_SOURCE_DIR}/" -I "${PROJECT_SOURCE_DIR}/tests/guests/"
            -o "${out}" "${CMAKE_CURRENT_SOURCE_DIR}/${source}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${source}"
    DEPFILE "${out}.d"
    COMMENT "Assembling guest program ${name}"
    VERBATIM)
  add_custom_target(guest_${name} ALL DEPENDS "${out}")
endfunction()
