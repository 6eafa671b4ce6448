#include "format/picture.h"

#include <algorithm>

namespace showpic::format {

namespace L = layout;

std::string PictureHeader::creator() const {
  auto end = std::find(creatorText.begin(), creatorText.end(), uint8_t{0});
  return std::string(creatorText.begin(), end);
}

bool isValidBitsPerPixel(int bits) {
  return bits == L::OneBitPerPixel || bits == L::BytePerPixelBits ||
         (bits >= L::MinPlanarBitsPerPixel && bits <= L::MaxPlanarBitsPerPixel);
}

PictureKind kindOf(int bits) {
  if (!isValidBitsPerPixel(bits))
    throw FormatError("bitsPerPixel is " + std::to_string(bits) + "; it must be 1, 2, 3, 4 or 8");
  if (bits == L::OneBitPerPixel) return PictureKind::OneBit;
  if (bits == L::BytePerPixelBits) return PictureKind::BytePerPixel;
  return PictureKind::Planar;
}

static int planeLineBytes(int width) {
  return static_cast<int>((static_cast<unsigned>(width) + L::PixelsPerByte - 1) / L::PixelsPerByte);
}

int lineBytes(const PictureHeader& h) {
  return kindOf(h.bitsPerPixel) == PictureKind::Planar ? planeLineBytes(h.width) : h.bytesPerLine;
}

int linesPerRow(const PictureHeader& h) { return kindOf(h.bitsPerPixel) == PictureKind::Planar ? h.bitsPerPixel : 1; }

size_t rawRowBytes(const PictureHeader& h) {
  return static_cast<size_t>(std::max(lineBytes(h), 0)) * static_cast<size_t>(linesPerRow(h));
}

int minimumBytesPerLine(int width, int bits) {
  return kindOf(bits) == PictureKind::BytePerPixel ? width : planeLineBytes(width);
}

int storedLinePixels(const PictureHeader& h) {
  switch (kindOf(h.bitsPerPixel)) {
    case PictureKind::OneBit: return h.bytesPerLine * static_cast<int>(L::PixelsPerByte);
    case PictureKind::BytePerPixel: return h.bytesPerLine;
    case PictureKind::Planar: break;
  }
  return planeLineBytes(h.width) * static_cast<int>(L::PixelsPerByte);
}

static void checkDimension(const char* field, int value) {
  if (value < L::MinPictureDimension || value > L::MaxPictureDimension)
    throw FormatError(std::string(field) + " is " + std::to_string(value) + "; it must be from " +
                      std::to_string(L::MinPictureDimension) + " to " + std::to_string(L::MaxPictureDimension));
}

void validatePictureFields(const PictureHeader& h) {
  checkDimension("width", h.width);
  checkDimension("height", h.height);
  PictureKind kind = kindOf(h.bitsPerPixel);
  if (kind != PictureKind::Planar) {
    int needed = minimumBytesPerLine(h.width, h.bitsPerPixel);
    if (h.bytesPerLine < needed)
      throw FormatError("bytesPerLine is " + std::to_string(h.bytesPerLine) + "; a row of " + std::to_string(h.width) +
                        " pixels at " + std::to_string(h.bitsPerPixel) + " bit(s) per pixel needs at least " +
                        std::to_string(needed));
  }
  if (!h.isRunLength() && rawRowBytes(h) > L::MaxRowBytes)
    throw FormatError("a raw row takes " + std::to_string(rawRowBytes(h)) +
                      " bytes; the viewer reads rows of at most " + std::to_string(L::MaxRowBytes) + " bytes (width " +
                      std::to_string(h.width) + ", bytesPerLine " + std::to_string(h.bytesPerLine) + ")");
}

}  // namespace showpic::format
