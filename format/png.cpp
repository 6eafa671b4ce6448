#include "format/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

namespace showpic::format {

namespace {

static_assert(sizeof(Rgb) == 3, "rows of Rgb are handed to libpng as packed RGB");

// libpng reports errors by calling this and never returning: it keeps the
// message and jumps back to the setjmp of the call in progress. Nothing
// with a destructor lives in a frame that a setjmp guards, so the jump
// skips no clean-up; the caller owns every buffer and turns the message
// into an exception once libpng is out of the way.
struct LibpngMessage {
  char text[160] = {};
};

[[noreturn]] void keepMessageAndJump(png_structp png, png_const_charp message) {
  auto* kept = static_cast<LibpngMessage*>(png_get_error_ptr(png));
  std::snprintf(kept->text, sizeof kept->text, "%s", message);
  png_longjmp(png, 1);
}

// Damaged ancillary chunks are skipped; nothing needs to hear about them.
void ignoreWarning(png_structp, png_const_charp) {}

void checkPixelCount(int width, int height, size_t pixels) {
  if (width <= 0 || height <= 0)
    throw PngError("a PNG needs at least one pixel, not " + std::to_string(width) + "x" + std::to_string(height));
  if (pixels != static_cast<size_t>(width) * static_cast<size_t>(height))
    throw PngError("the image holds " + std::to_string(pixels) + " pixels, not " + std::to_string(width) + "x" +
                   std::to_string(height));
}

// ---- Writing

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Encodes rows handed out by `rowAt` into `out`; false with the message
// kept when libpng fails.
template <typename RowAt>
bool writePng(std::vector<uint8_t>& out, LibpngMessage& message, int width, int height, int bitDepth, int colourType,
              std::span<const Rgb> palette, RowAt rowAt) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, keepMessageAndJump, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendToVector, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color entries[PNG_MAX_PALETTE_LENGTH];
    for (size_t i = 0; i < palette.size(); ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, entries, static_cast<int>(palette.size()));
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rowAt(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

[[noreturn]] void throwEncoderFailure(const LibpngMessage& message) {
  throw PngError(std::string("the PNG encoder failed: ") + (message.text[0] ? message.text : "out of memory"));
}

// ---- Reading

// Chunks larger than this are refused before libpng allocates them.
constexpr png_alloc_size_t MaxChunkBytes = 8u << 20;

struct MemorySource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > source->bytes.size() - source->at) png_error(png, "the file ends too early");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

// One libpng decoder over bytes in memory. Each step that can fail runs
// under its own setjmp and returns false, with message() saying why.
class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> bytes) : source_{bytes, 0} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message_, keepMessageAndJump, ignoreWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~Decoder() { png_destroy_read_struct(&png_, &info_, nullptr); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  bool started() const { return info_ != nullptr; }
  const char* message() const { return message_.text; }

  // Everything up to the image data.
  bool readHeader() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, &source_, readFromMemory);
    png_set_user_limits(png_, MaxPngSide, MaxPngSide);
    png_set_chunk_malloc_max(png_, MaxChunkBytes);
    // Only the critical chunks make the picture. Ancillary ones (text,
    // colour profiles, transparency, which is dropped anyway) are skipped
    // unread, so that none of them is allocated or decompressed.
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png_, info_);
    return true;
  }
  int width() const { return static_cast<int>(png_get_image_width(png_, info_)); }
  int height() const { return static_cast<int>(png_get_image_height(png_, info_)); }
  int bitDepth() const { return png_get_bit_depth(png_, info_); }
  bool indexed() const { return png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE; }
  std::vector<Rgb> palette() const {
    png_colorp entries = nullptr;
    int count = 0;
    std::vector<Rgb> out;
    if (png_get_PLTE(png_, info_, &entries, &count) != 0)
      for (int i = 0; i < count; ++i) out.push_back({entries[i].red, entries[i].green, entries[i].blue});
    return out;
  }

  // The rows into `rows`, each `rowBytes` long: indexed PNGs as one index
  // a byte, all others as 8-bit RGB.
  bool readRows(png_bytepp rows, size_t rowBytes) {
    if (setjmp(png_jmpbuf(png_))) return false;
    if (indexed()) {
      png_set_packing(png_);
    } else {
      png_set_expand(png_);
      png_set_strip_16(png_);
      png_set_strip_alpha(png_);
      png_set_gray_to_rgb(png_);
    }
    png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    if (png_get_rowbytes(png_, info_) != rowBytes) png_error(png_, "unexpected row layout");
    png_read_image(png_, rows);
    png_read_end(png_, nullptr);
    return true;
  }

 private:
  MemorySource source_;
  LibpngMessage message_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

constexpr size_t PngSignatureBytes = 8;

std::vector<png_bytep> rowPointers(uint8_t* first, size_t rowBytes, int height) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = first + y * rowBytes;
  return rows;
}

}  // namespace

std::vector<uint8_t> encodeIndexedPng(const IndexedImage& image, std::span<const Rgb> palette, int bitDepth) {
  if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8)
    throw PngError("an indexed PNG has 1, 2, 4 or 8 bits a pixel, not " + std::to_string(bitDepth));
  if (palette.empty() || palette.size() > (size_t{1} << bitDepth))
    throw PngError("a palette of " + std::to_string(palette.size()) + " entries does not fit " +
                   std::to_string(bitDepth) + " bits a pixel");
  checkPixelCount(image.width, image.height, image.pixels.size());
  // Pack each row: bit 7 holds the leftmost pixel, as PNG wants.
  size_t rowBytes = (static_cast<size_t>(image.width) * static_cast<size_t>(bitDepth) + 7) / 8;
  std::vector<uint8_t> packed(rowBytes * static_cast<size_t>(image.height), 0);
  int perByte = 8 / bitDepth;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t value = image.at(x, y);
      if (value >= palette.size()) throw PngError("pixel value " + std::to_string(value) + " is outside the palette");
      int shift = 8 - bitDepth * (x % perByte + 1);
      packed[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / perByte)] |=
          static_cast<uint8_t>(value << shift);
    }
  std::vector<uint8_t> out;
  LibpngMessage message;
  if (!writePng(out, message, image.width, image.height, bitDepth, PNG_COLOR_TYPE_PALETTE, palette,
                [&](int y) { return &packed[static_cast<size_t>(y) * rowBytes]; }))
    throwEncoderFailure(message);
  return out;
}

std::vector<uint8_t> encodeRgbPng(const RgbImage& image) {
  checkPixelCount(image.width, image.height, image.pixels.size());
  std::vector<uint8_t> out;
  LibpngMessage message;
  if (!writePng(out, message, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, {}, [&](int y) {
        return const_cast<png_bytep>(
            reinterpret_cast<const uint8_t*>(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)]));
      }))
    throwEncoderFailure(message);
  return out;
}

DecodedPng decodePng(std::span<const uint8_t> bytes) {
  if (bytes.size() < PngSignatureBytes || png_sig_cmp(bytes.data(), 0, PngSignatureBytes) != 0)
    throw PngError("not a PNG file");
  Decoder decoder(bytes);
  if (!decoder.started()) throw PngError("out of memory starting the PNG decoder");
  if (!decoder.readHeader()) throw PngError(std::string("damaged PNG: ") + decoder.message());

  DecodedPng png;
  const int width = decoder.width(), height = decoder.height();
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (pixels > MaxPngPixels)
    throw PngError("the PNG is " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels, too large to read (at most " + std::to_string(MaxPngPixels) + ")");
  png.bitDepth = decoder.bitDepth();
  png.indexed = decoder.indexed();
  png.rgb = RgbImage(width, height);
  if (!png.indexed) {
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(Rgb);
    std::vector<png_bytep> rows = rowPointers(reinterpret_cast<uint8_t*>(png.rgb.pixels.data()), rowBytes, height);
    if (!decoder.readRows(rows.data(), rowBytes)) throw PngError(std::string("damaged PNG: ") + decoder.message());
    return png;
  }

  png.palette = decoder.palette();
  png.indices = IndexedImage(width, height);
  std::vector<png_bytep> rows = rowPointers(png.indices.pixels.data(), static_cast<size_t>(width), height);
  if (!decoder.readRows(rows.data(), static_cast<size_t>(width)))
    throw PngError(std::string("damaged PNG: ") + decoder.message());
  for (size_t i = 0; i < png.indices.pixels.size(); ++i) {
    const uint8_t value = png.indices.pixels[i];
    if (value >= png.palette.size())
      throw PngError("damaged PNG: pixel value " + std::to_string(value) + " is outside its palette of " +
                     std::to_string(png.palette.size()) + " entries");
    png.rgb.pixels[i] = png.palette[value];
  }
  return png;
}

}  // namespace showpic::format
