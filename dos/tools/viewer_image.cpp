// Embeds the viewer image. The assembler pulls the file in, so the bytes are
// exactly those that the DOS build produced, and the build re-runs whenever
// the image changes.
#include "dos/tools/viewer_image.h"

asm(".pushsection .rodata\n"
    ".globl showpic_viewer_image_begin\n"
    "showpic_viewer_image_begin:\n"
    ".incbin \"" SHOWPIC_VIEWER_BIN
    "\"\n"
    ".globl showpic_viewer_image_end\n"
    "showpic_viewer_image_end:\n"
    ".popsection\n");

extern "C" const std::uint8_t showpic_viewer_image_begin[];
extern "C" const std::uint8_t showpic_viewer_image_end[];

namespace showpic {

std::span<const std::uint8_t> viewerImage() { return {showpic_viewer_image_begin, showpic_viewer_image_end}; }

}  // namespace showpic
