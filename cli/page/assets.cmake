# The files of `showpic page`, built into showpic: web/page/ as it is, and
# the emulator packed from web/node_modules (scripts/install-deps runs
# `npm ci` in web/). Without node or the npm packages showpic builds with
# no emulator, and `showpic page` says how to get one.
enable_language(ASM)

set(SHOWPIC_PAGE_DIR "${PROJECT_SOURCE_DIR}/web/page")
set(SHOWPIC_EMULATOR_PACKAGE "${PROJECT_SOURCE_DIR}/web/node_modules/emulators")
find_program(SHOWPIC_NODE node)
set(SHOWPIC_EMULATOR_PACK "${CMAKE_BINARY_DIR}/web/dosbox-x.js")
if(SHOWPIC_NODE AND EXISTS "${SHOWPIC_EMULATOR_PACKAGE}/package.json")
  add_custom_command(
    OUTPUT "${SHOWPIC_EMULATOR_PACK}"
    COMMAND "${SHOWPIC_NODE}" "${PROJECT_SOURCE_DIR}/web/pack-emulator.js" "${SHOWPIC_EMULATOR_PACKAGE}"
            "${SHOWPIC_EMULATOR_PACK}"
    DEPENDS "${PROJECT_SOURCE_DIR}/web/pack-emulator.js" "${SHOWPIC_EMULATOR_PACKAGE}/package.json"
            "${SHOWPIC_EMULATOR_PACKAGE}/dist/wdosbox-x.wasm" "${SHOWPIC_EMULATOR_PACKAGE}/dist/wdosbox-x.js"
            "${SHOWPIC_EMULATOR_PACKAGE}/dist/emulators.js"
    COMMENT "Packing DOSBox-X for the pages of showpic page")
else()
  message(STATUS "showpic page: no emulator (node or web/node_modules missing); `showpic page` will say so")
  file(WRITE "${SHOWPIC_EMULATOR_PACK}" "")
endif()
add_custom_target(showpic_emulator_pack DEPENDS "${SHOWPIC_EMULATOR_PACK}")

set(SHOWPIC_PAGE_ASSETS_S "${CMAKE_CURRENT_BINARY_DIR}/page_assets.S")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/page/assets.S.in" "${SHOWPIC_PAGE_ASSETS_S}" @ONLY)
file(GLOB SHOWPIC_PAGE_FILES CONFIGURE_DEPENDS "${SHOWPIC_PAGE_DIR}/*")
set_source_files_properties("${SHOWPIC_PAGE_ASSETS_S}" PROPERTIES
  OBJECT_DEPENDS "${SHOWPIC_PAGE_FILES};${SHOWPIC_EMULATOR_PACK}")
