// Opening the source image: any format libvips reads, checked against what
// its header claims before a pixel is decoded.
#pragma once

#include <vips/vips8>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "make/image.h"

namespace showpic::make {

// Largest source image accepted, in pixels: 2^27 (e.g. 16384 x 8192), which
// takes 512 MB as decoded RGBA. The dimensions are checked from the file's
// header before anything is decoded, so a file that claims a huge size is
// refused without trying to allocate it.
inline constexpr std::uint64_t MaxSourcePixels = std::uint64_t{1} << 27;
// Longest side accepted: libvips makes no image longer than this, and a
// taller one came back from its readers as a single pixel (10,000,000).
inline constexpr std::int64_t MaxSourceSide = VIPS_MAX_COORD;

// An image whose header has been read and checked; its pixels are decoded
// only when they are asked for, at the scale asked for, so a camera photo
// made into a 320x200 picture is decoded at an eighth of its size.
class ImageSource {
 public:
  // `bytes` are the whole file; `name` is used in messages only; `page` is
  // the frame of an animated or multi-page image (0 the first). Throws
  // Error for data that is no image libvips may read, an image of no
  // pixels, above MaxSourcePixels or MaxSourceSide, and data too short for the pixels
  // its header claims.
  static ImageSource open(std::vector<std::uint8_t> bytes, std::string name, int page = 0);
  // An image already in memory (drawn by a program, or a test's fixture).
  static ImageSource fromPixels(const RgbaImage& image, std::string name = "image");

  // The size as shown: a photo's orientation tag applied.
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }

  // The image upright, in sRGB, 8 bits a component, three bands and an
  // alpha band where the file has one. `shrink` is how many source pixels
  // the caller needs at most per output pixel in each direction: a loader
  // that can decode at a reduced size (JPEG, WebP, SVG) does, down to no
  // less than twice the size asked for. Throws Error.
  vips::VImage decode(double shrink = 1) const;

 private:
  ImageSource() = default;
  vips::VImage load(double shrink, bool headerOnly) const;
  vips::VImage decodeHeader() const;

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::string name_;
  std::string loader_;  // libvips's name for the loader, or empty for pixels in memory
  int page_ = 0;
  vips::VImage pixels_;  // the in-memory image of fromPixels
  int width_ = 0, height_ = 0;
};

// A three- or four-band 8-bit sRGB image rendered into memory, given an
// opaque alpha where it has none. Throws vips::VError.
RgbaImage renderRgba(vips::VImage image);

// The whole image, upright, in sRGB, as RGBA. Throws Error.
RgbaImage decodeImage(std::span<const std::uint8_t> bytes, const std::string& name);

// libvips as every image of this program is read: started once, with the
// loaders that are not meant for untrusted input blocked. Throws Error
// when libvips cannot start. Safe to call from any thread.
void startImageLibrary();
// The same for a process that reads no image but `bytes`: where libvips's
// own loaders read them (PNG, JPEG, GIF, WebP) it starts without its
// loadable modules (HEIF/AVIF, JPEG XL, ImageMagick's, PDF and slides),
// whose loading takes longer than making a small picture. Call it first,
// while no other thread runs: it sets an environment variable for the
// moment.
void startImageLibraryFor(std::span<const std::uint8_t> bytes);

// The message of the last libvips failure, without libvips's own prefixes,
// in one line; clears it.
std::string imageLibraryError(const vips::VError& e);

}  // namespace showpic::make
