# Reading pictures and floppy images for `info` and `extract`: a library of
# its own, since the fuzz targets run the same code on hostile files (and
# the fuzzing configuration builds this file alone, without the rest of
# cli/).
find_package(nlohmann_json CONFIG REQUIRED)
add_library(showpic_info_extract STATIC
  ${CMAKE_CURRENT_LIST_DIR}/info_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extract_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disk/disk_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disk/floppy_formats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disk/mtools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/usage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_bytes.cpp)
target_include_directories(showpic_info_extract PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(showpic_info_extract PUBLIC showpic_files showpic_format showpic_display showpic_make CLI11::CLI11
                      nlohmann_json::nlohmann_json)
