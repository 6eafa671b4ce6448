# The fuzzing configuration (-DSHOWPIC_FUZZ=ON, CMAKE_CXX_COMPILER=clang++):
# only the host libraries that read untrusted files, built with coverage
# for libFuzzer and with AddressSanitizer and UndefinedBehaviorSanitizer,
# and one fuzzer executable per target. The viewer, the simulated PC, the
# command and the tests are not part of it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "SHOWPIC_FUZZ needs clang++ (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
add_subdirectory(files)
add_subdirectory(display)
add_subdirectory(format)
add_subdirectory(make)
add_subdirectory(fuzz)
