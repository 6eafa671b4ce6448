// The viewer image as the build hands it to a maker: the entry jump, the
// header with its shipped values, an empty palette, and a data offset that
// agrees with the image's real length.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>

#include "dos/tools/viewer_image.h"
#include "format/layout.h"

namespace {

namespace layout = showpic::layout;

unsigned word(std::span<const std::uint8_t> image, unsigned offset) { return image[offset] | image[offset + 1] << 8; }

TEST(ViewerImage, StartsWithANearJumpPastHeaderAndPalette) {
  const auto image = showpic::viewerImage();
  ASSERT_GT(image.size(), layout::ViewerCodeOffset);
  EXPECT_EQ(image[layout::EntryJumpOffset], layout::EntryJumpOpcode);
  const unsigned target = layout::EntryJumpBytes + word(image, layout::EntryJumpOffset + 1);
  EXPECT_GE(target, layout::ViewerCodeOffset);
  EXPECT_LT(target, image.size());
}

TEST(ViewerImage, HeaderHoldsTheShippedValues) {
  const auto image = showpic::viewerImage();
  struct Field {
    unsigned offset;
    unsigned value;
  };
  const Field fields[] = {
      {layout::FieldSignature, layout::HeaderSignature},
      {layout::FieldVersionMajor, layout::ViewerVersionMajor},
      {layout::FieldVersionMinor, layout::ViewerVersionMinor},
      {layout::FieldDataOffset, layout::storedDataOffsetFor(static_cast<unsigned>(image.size()))},
      {layout::FieldWidth, 0},
      {layout::FieldHeight, 0},
      {layout::FieldBytesPerLine, 0},
      {layout::FieldBitsPerPixel, 0},
      {layout::FieldEncoding, 0},
  };
  for (const Field& field : fields) EXPECT_EQ(word(image, field.offset), field.value) << "field at " << field.offset;
  for (unsigned i = 0; i < layout::ReservedBytes; ++i) EXPECT_EQ(image[layout::FieldReserved + i], 0u);
}

TEST(ViewerImage, CreatorTextIsNulPadded) {
  const auto image = showpic::viewerImage();
  char expected[layout::CreatorTextBytes] = {};
  std::memcpy(expected, layout::CreatorText, sizeof layout::CreatorText);
  EXPECT_EQ(std::memcmp(&image[layout::FieldCreatorText], expected, sizeof expected), 0);
}

TEST(ViewerImage, PaletteIsEmpty) {
  const auto image = showpic::viewerImage();
  for (unsigned i = 0; i < layout::PaletteBytes; ++i) ASSERT_EQ(image[layout::PaletteOffset + i], 0u) << "byte " << i;
}

// The data start and the stack must stay inside the one 64 KB segment the
// viewer runs in.
TEST(ViewerImage, LeavesRoomForStackAndData) {
  const auto image = showpic::viewerImage();
  EXPECT_LT(layout::dataStartFor(static_cast<unsigned>(image.size())), 0x10000u);
}

}  // namespace
