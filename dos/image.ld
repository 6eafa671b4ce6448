/* The viewer as one flat real-mode image.
 *
 * DOS loads the image at offset 0 of the program's code segment and starts
 * it there, so everything is linked at address 0: the entry jump first, then
 * the picture header and palette at the fixed places a maker fills in, then
 * code, read-only data and data. Zero-initialised data is laid out inside
 * the image as real zeros: DOS does not clear the memory it loads into, and
 * the maker copies the image unchanged.
 *
 * The Layout* symbols come from format/layout.h (layout.ld is generated). */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(entryJump)
INCLUDE layout.ld

SECTIONS
{
  .image 0 : {
    entryJump = .;
    KEEP(*(.entry))
    ASSERT(. == LayoutHeaderOffset, "the entry jump must take exactly the bytes before the picture header");

    /* The picture header with the values the viewer image is shipped with;
       the maker fills in the picture's own fields. */
    pictureHeader = .;
    . = LayoutFieldSignature;
    SHORT(LayoutHeaderSignature)
    . = LayoutFieldVersionMajor;
    SHORT(LayoutViewerVersionMajor)
    . = LayoutFieldVersionMinor;
    SHORT(LayoutViewerVersionMinor)
    . = LayoutFieldDataOffset;
    SHORT(viewerEnd + LayoutStackBytes)
    . = LayoutFieldCreatorText;
    KEEP(*(.picture.creator))
    ASSERT(. == LayoutPaletteOffset, "the creator text must end where the palette starts");

    picturePalette = .;
    . += LayoutPaletteBytes;
    ASSERT(. == LayoutViewerCodeOffset, "the viewer code must start behind the palette");

    *(.text.entry)
    *(.text .text.*)
    *(.rodata .rodata.*)

    /* Static constructors would never run: nothing calls them. */
    staticConstructorsStart = .;
    KEEP(*(.init_array .init_array.* .ctors .ctors.*))
    KEEP(*(.fini_array .fini_array.* .dtors .dtors.*))
    ASSERT(. == staticConstructorsStart, "the viewer must have no static constructors or destructors");

    *(.data .data.*)
    *(.bss .bss.* COMMON)
    . = ALIGN(2);
    viewerEnd = .;
  } =0x00

  /* The stack area lies between the viewer and the picture data: the data
     starts on the next paragraph boundary behind viewerEnd + the stack. */
  stackTop = ALIGN(viewerEnd + LayoutStackBytes, 16);
  ASSERT(stackTop < 0x10000, "the viewer and its stack must fit in one 64 KB segment")

  /DISCARD/ : {
    *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.interp) *(.dynamic)
  }
}
