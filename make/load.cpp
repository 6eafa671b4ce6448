#include "make/load.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

#include "make/error.h"
#include "make/header_claims.h"
#include "make/load_pcx.h"

// ImageMagick 6 keeps, on some damaged files that it refuses, the copy of
// its read options that ReadImage made for the file (17 KB a file, seen
// with a BMP whose length field is one byte short): a leak inside the
// library, out of our reach. Builds with LeakSanitizer pass over memory
// that ImageMagick allocated, so that fuzzing and the sanitizer suite stop
// on leaks of our own (a blob of ours that ImageMagick was lent is
// allocated by libvips and still counts). Fontconfig, which librsvg's
// text reaches through Pango, builds its font configuration once for the
// process and never frees it. dav1d, the AV1 decoder of libheif, loses a
// little of its picture memory when libheif hands it an empty coded item
// (its own input check fails: "in->data == NULL || in->sz"). GLib gives
// each thread that slices memory a block of its own (2,032 bytes, kept
// in thread-private data of libvips's worker threads), which the leak
// check now and then reports on no input in particular; glib's frames
// carry no frame pointers, so its stack ends at g_malloc0 and only the
// library can be named.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOWPIC_LEAKS_CHECKED
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define SHOWPIC_LEAKS_CHECKED
#endif
#ifdef SHOWPIC_LEAKS_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libMagickCore\nleak:libfontconfig\nleak:libdav1d\nleak:libglib-2.0\n";
}
#endif

namespace showpic::make {
namespace {

using vips::VError;
using vips::VImage;

// A file that the decoder finds damaged (truncated, a corrupt stream, even
// a warning) is refused rather than shown with grey or missing parts.
constexpr VipsFailOn FailOn = VIPS_FAIL_ON_WARNING;

// Loaders libvips marks untrusted that are opened again, in their
// in-memory forms only: its own PNM parser, small and given only data whose
// header readPnmHeader has checked against its length; librsvg for SVG
// (memory-safe, its size limits kept, and data from memory has no base to
// resolve a reference to another file against); libjxl for JPEG XL. The
// others stay shut: PDF, JPEG 2000, OpenEXR, FITS, MAT, Analyze, Radiance,
// CSV, raw and libvips's own format, and slide scanners' files.
constexpr std::array<const char*, 3> ReopenedLoaders = {"VipsForeignLoadPpmSource", "VipsForeignLoadSvgSource",
                                                        "VipsForeignLoadJxlSource"};

// The most pixels one byte of a file can stand for, for the formats where
// that has a bound: a file shorter than its pixels need is damaged or a
// decompression bomb, refused before anything is decoded. PNG: deflate
// expands at most 1032 times, to 8 pixels a byte at 1 bit a pixel. GIF:
// an LZW code of 12 bits stands for at most 4096 pixels. JPEG: every 8x8
// block takes at least one bit of each component. PNM: at 1 bit a pixel
// (P4), 8 pixels a byte: checked exactly by readPnmHeader. HEIF and JPEG XL
// can code a plain area of any size in a few bytes, but are decoded whole
// (a 777-byte HEIF of 8000x8000 took 432 MB, a 4095x4095 12-bit AVIF with
// alpha 445 MB): from 2^22 pixels on, a photo's 4096 pixels a byte is
// asked of their coded data (padding boxes, metadata and the container do
// not count). TIFF, WebP and SVG are decoded a strip at a time or at the
// size needed; the pixel limit holds.
struct PixelsPerByte {
  std::string_view loader;
  std::uint64_t most;
  std::uint64_t fromPixels = 0;  // the bound holds for images of at least this many pixels
};
constexpr std::uint64_t WholeDecodeBound = std::uint64_t{1} << 22;
constexpr std::array<PixelsPerByte, 5> DensestCoding = {{
    {"VipsForeignLoadPngSource", 8 * 1032},
    {"VipsForeignLoadNsgifSource", 4096},
    {"VipsForeignLoadJpegSource", 4096},
    {"VipsForeignLoadHeifSource", 4096, WholeDecodeBound},
    {"VipsForeignLoadJxlSource", 4096, WholeDecodeBound},
}};

// A progressive JPEG holds all its coefficients while it is decoded: at
// most this many bytes of them (a 4:2:0 photo of 44 million pixels, a
// 4:4:4 one of 22 million), where a baseline one of the size is read a
// few rows at a time (an 11585x11585 progressive JPEG took 840 MB, its
// baseline form 55 MB).
constexpr std::uint64_t MostProgressiveCoefficientBytes = std::uint64_t{128} << 20;

// An SVG is parsed whole into a tree before it is drawn: at most this
// much text, once a compressed one is inflated.
constexpr std::uint64_t MostSvgBytes = std::uint64_t{32} << 20;

// ImageMagick's loader, opened for the formats of header_claims.h only.
constexpr const char* MagickLoader = "VipsForeignLoadMagickBuffer";

// Shrink-on-load leaves at least this factor to the resampler, so that the
// loaders' own coarse reduction never decides the final pixels.
constexpr double ResamplerShare = 2;
constexpr int MaxJpegShrink = 8;

std::string dimensions(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// `asWritten` is the size as the file writes it, where that may hold more
// digits than a number here.
void checkDimensions(std::int64_t width, std::int64_t height, const std::string& name, std::string asWritten = "") {
  if (asWritten.empty()) asWritten = dimensions(width, height);
  if (width <= 0 || height <= 0) throw Error::about(name, " has no pixels (" + asWritten + ")");
  if (width > MaxSourceSide || height > MaxSourceSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxSourcePixels)
    throw Error::about(name, " is " + asWritten + " pixels, too large to load (at most " +
                                 std::to_string(MaxSourcePixels) + " pixels, and " + std::to_string(MaxSourceSide) +
                                 " a side)");
}

void checkHoldsPixels(std::uint64_t bytes, std::uint64_t leastBytes, std::int64_t width, std::int64_t height,
                      const std::string& name) {
  if (bytes < leastBytes)
    throw Error::about(name, " is damaged or truncated: its header claims " + dimensions(width, height) +
                                 " pixels, which " + std::to_string(bytes) + " bytes of data cannot hold (at least " +
                                 std::to_string(leastBytes) + " are needed)");
}

// libvips's messages are lines of "operation: text"; the first line's text
// says what went wrong.
std::string firstLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (const auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
  return text.empty() ? "the decoder gives no reason" : text;
}

// libvips and its decoders also log warnings on standard error; what
// matters of them reaches the user as the error that ends the image.
void dropLibraryWarning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// Header claims read here: a size refused with the numbers the file holds,
// data shorter than its pixels need refused before decoding.
std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// Claims that bound what one loader takes, beyond the pixel count.
void checkLoaderCost(std::string_view loader, std::span<const std::uint8_t> b, const std::string& name) {
  if (loader == "VipsForeignLoadJpegSource") {
    const auto frame = readJpegFrame(b);
    if (frame && frame->progressive && frame->coefficientBytes > MostProgressiveCoefficientBytes)
      throw Error::about(name, " is a progressive JPEG of " + dimensions(frame->width, frame->height) +
                                   " pixels, too large to load: its decoder would hold " +
                                   megabytes(frame->coefficientBytes) + " of coefficients (at most " +
                                   megabytes(MostProgressiveCoefficientBytes) +
                                   "; a baseline JPEG of that size is read)");
  } else if (loader == "VipsForeignLoadSvgSource") {
    const auto gzip = readGzipStream(b, MostSvgBytes);
    const std::uint64_t text = gzip ? gzip->inflatedBytes : b.size();
    if (text > MostSvgBytes)
      throw Error::about(name, std::string(" is an SVG of more than ") + megabytes(MostSvgBytes) +
                                   (text == b.size() ? "" : " once inflated") + ", too large to load");
  }
}

void checkClaims(std::span<const std::uint8_t> b, const std::string& name) {
  // libvips's sniffer for compressed SVG never returns from gzip data that
  // goes on past the end of its stream: refused before it is asked.
  if (const auto gzip = readGzipStream(b, MostSvgBytes); gzip && gzip->bytesAfterEnd > 0)
    throw Error::about(name, " is damaged: its gzip data is followed by " + std::to_string(gzip->bytesAfterEnd) +
                                 " more bytes");
  if (const auto png = readPngChunks(b)) {
    if (!png->problem.empty()) throw Error::about(name, " is damaged or truncated: " + png->problem);
    checkDimensions(png->width, png->height, name);
  }
  if (const auto pnm = readPnmHeader(b)) {
    if (!pnm->problem.empty()) throw Error::about(name, " is damaged: " + pnm->problem);
    checkDimensions(pnm->width, pnm->height, name, pnm->sizeText);
    checkHoldsPixels(pnm->dataBytes, pnm->leastDataBytes, pnm->width, pnm->height, name);
  }
}

int orientationSwap(const VImage& image) { return vips_image_get_orientation_swap(image.get_image()); }

// Upright, sRGB, 8 bits a component, three colour bands and any alpha.
VImage toSrgb(VImage image) {
  image = image.autorot();
  const bool cmyk = image.interpretation() == VIPS_INTERPRETATION_CMYK;
  if (cmyk || image.get_typeof(VIPS_META_ICC_NAME) != 0) {
    // Embedded profiles (a camera's, a print shop's CMYK) are honoured;
    // CMYK without one is taken to be the usual press profile.
    image = image.icc_transform("srgb", VImage::option()
                                            ->set("embedded", true)
                                            ->set("input_profile", cmyk ? "cmyk" : "srgb")
                                            ->set("intent", VIPS_INTENT_PERCEPTUAL)
                                            ->set("depth", 8));
  }
  if (image.interpretation() != VIPS_INTERPRETATION_sRGB) image = image.colourspace(VIPS_INTERPRETATION_sRGB);
  if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
  // Grey and grey with alpha that the conversion left alone.
  if (image.bands() <= 2) {
    VImage grey = image.extract_band(0);
    VImage rgb = grey.bandjoin(grey).bandjoin(grey);
    image = image.bands() == 2 ? rgb.bandjoin(image.extract_band(1)) : rgb;
  }
  if (image.bands() > 4) image = image.extract_band(0, VImage::option()->set("n", 4));
  return image.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

bool isBlocked(const char* loader) {
  const GType type = g_type_from_name(loader);
  return type != 0 && (VIPS_OPERATION_CLASS(g_type_class_ref(type))->flags & VIPS_OPERATION_BLOCKED) != 0;
}

// "a pdfload" from VipsForeignLoadPdfSource: the loader's nickname less
// its "_source".
std::string kindOf(const char* loader) {
  std::string nickname = VIPS_OBJECT_CLASS(g_type_class_ref(g_type_from_name(loader)))->nickname;
  if (const auto cut = nickname.find("load"); cut != std::string::npos) nickname.resize(cut);
  std::string upper;
  for (char c : nickname) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::string(std::string_view("AEIOU").find(upper.front()) != std::string_view::npos ? "an " : "a ") + upper;
}

// Formats that libvips reads with loaders of its own library: a process
// that reads only these needs none of its loadable modules.
bool builtInFormat(std::span<const std::uint8_t> b) {
  const auto starts = [&](std::string_view signature, std::size_t at = 0) {
    return b.size() >= at + signature.size() &&
           std::equal(signature.begin(), signature.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char s, std::uint8_t c) { return static_cast<std::uint8_t>(s) == c; });
  };
  return starts("\x89PNG\r\n\x1A\n") || starts("\xFF\xD8\xFF") || starts("GIF87a") || starts("GIF89a") ||
         (starts("RIFF") && starts("WEBP", 8));
}

// Where libvips looks for its modules: under VIPSHOME when that is set.
constexpr const char* ModuleHome = "VIPSHOME";
// A place that has none (Debian keeps /nonexistent from existing).
constexpr const char* NoModules = "/nonexistent";

void startLibrary(bool withModules) {
  static std::once_flag started;
  static bool ok = false;
  std::call_once(started, [withModules] {
    // libvips loads every module it finds when it starts, which takes
    // longer than decoding and fitting a small PNG; it finds them through
    // VIPSHOME, pointed at nothing for that moment only.
    const char* home = std::getenv(ModuleHome);
    const std::optional<std::string> before = home ? std::optional<std::string>(home) : std::nullopt;
    if (!withModules) ::setenv(ModuleHome, NoModules, 1);
    const bool initialised = VIPS_INIT("showpic") == 0;
    if (!withModules) {
      if (before) ::setenv(ModuleHome, before->c_str(), 1);
      else ::unsetenv(ModuleHome);
    }
    if (!initialised) return;
    // Loaders libvips marks as unfit for untrusted data (ImageMagick, and
    // those of scientific and slide formats) stay shut; ImageMagick's
    // in-memory loader is opened again and given only BMP, TGA and PCX
    // data that header_claims.h has checked.
    vips_block_untrusted_set(TRUE);
    vips_operation_block_set(MagickLoader, FALSE);
    for (const char* loader : ReopenedLoaders) vips_operation_block_set(loader, FALSE);
    for (const char* domain : {"VIPS", "GLib-GObject"})
      g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                        dropLibraryWarning, nullptr);
    // Every image is made once: nothing is worth keeping in the cache, and
    // in a batch it would only hold memory.
    vips_cache_set_max(0);
    // One worker thread a picture: with more, libvips 8.14 can lose a
    // decoder's error (a JPEG cut short comes back "decoded" about one time
    // in three), and a picture for a DOS screen gains little from them.
    // Batches run one picture a core instead.
    vips_concurrency_set(1);
    ok = true;
  });
  if (!ok) throw Error("cannot start the image library (libvips)");
}

}  // namespace

void startImageLibrary() { startLibrary(true); }

void startImageLibraryFor(std::span<const std::uint8_t> bytes) { startLibrary(!builtInFormat(bytes)); }

std::string imageLibraryError(const VError& e) {
  vips_error_clear();
  return firstLine(e.what());
}

ImageSource ImageSource::open(std::vector<std::uint8_t> bytes, std::string name, int page) {
  startImageLibrary();
  if (bytes.empty()) throw Error::about(name, " is empty");
  ImageSource source;
  source.bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  source.name_ = std::move(name);
  source.page_ = page;
  const auto file = source.bytes_;  // the file as read, kept whatever the loader is given
  const std::vector<std::uint8_t>& b = *file;
  checkClaims(b, source.name_);

  const vips::VSource memory = vips::VSource::new_from_memory(b.data(), b.size());
  const char* loader = vips_foreign_find_load_source(memory.get_source());
  vips_error_clear();
  if (loader && isBlocked(loader)) {
    throw Error::about(source.name_, " is " + kindOf(loader) +
                                         " file, which make does not read (libvips marks its reader unsafe for "
                                         "untrusted files)");
  } else if (loader) {
    source.loader_ = loader;
    checkLoaderCost(source.loader_, b, source.name_);
  } else if (const auto legacy = readLegacyHeader(b)) {
    if (!legacy->problem.empty())
      throw Error::about(source.name_, " cannot be read as a " + legacy->format + " file: " + legacy->problem);
    checkDimensions(legacy->width, legacy->height, source.name_);
    checkHoldsPixels(legacy->dataBytes, legacy->leastDataBytes, legacy->width, legacy->height, source.name_);
    source.loader_ = MagickLoader;
    if (legacy->format == "PCX")
      if (auto withPalette = pcxWithDefaultPalette(b))
        source.bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(*withPalette));
  } else {
    throw Error::about(
        source.name_,
        " is not an image that can be read (PNG, JPEG, GIF, WebP, TIFF, HEIF, AVIF, JPEG XL, SVG, BMP, TGA, "
        "PNM or PCX)");
  }

  try {
    const VImage header = source.decodeHeader();
    const int pages = header.get_typeof(VIPS_META_N_PAGES) != 0 ? header.get_int(VIPS_META_N_PAGES) : 1;
    if (page >= pages)
      throw Error::about(source.name_, " has " + std::to_string(pages) + (pages == 1 ? " frame" : " frames") +
                                           ", no frame " + std::to_string(page + 1));
    const bool swap = orientationSwap(header);
    source.width_ = swap ? header.height() : header.width();
    source.height_ = swap ? header.width() : header.height();
  } catch (const VError& e) {
    throw Error::about(source.name_, " is damaged or cannot be read: " + imageLibraryError(e));
  }
  checkDimensions(source.width_, source.height_, source.name_);
  const std::uint64_t pixels = static_cast<std::uint64_t>(source.width_) * static_cast<std::uint64_t>(source.height_);
  for (const PixelsPerByte& bound : DensestCoding) {
    if (bound.loader != source.loader_ || pixels < bound.fromPixels) continue;
    const std::uint64_t least = (pixels + bound.most - 1) / bound.most;
    if (bound.fromPixels == 0) {
      checkHoldsPixels(b.size(), least, source.width_, source.height_, source.name_);
      continue;
    }
    const std::uint64_t coded = readCodedImageBytes(b).value_or(b.size());
    if (coded < least)
      throw Error::about(source.name_,
                         " is refused as a decompression bomb: its header claims " +
                             dimensions(source.width_, source.height_) + " pixels in " + std::to_string(coded) +
                             " bytes of coded image" +
                             (coded == b.size() ? "" : " (of " + std::to_string(b.size()) + " in the file)") +
                             ", fewer than a picture of that size takes (at least " + std::to_string(least) + ")");
  }
  return source;
}

ImageSource ImageSource::fromPixels(const RgbaImage& image, std::string name) {
  startImageLibrary();
  ImageSource source;
  source.name_ = std::move(name);
  checkDimensions(image.width, image.height, source.name_);
  source.pixels_ = VImage::new_from_memory(const_cast<std::uint8_t*>(image.pixels.data()), image.pixels.size(),
                                           image.width, image.height, RgbaImage::Channels, VIPS_FORMAT_UCHAR)
                       .copy_memory()
                       .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  source.width_ = image.width;
  source.height_ = image.height;
  return source;
}

VImage ImageSource::load(double shrink, bool headerOnly) const {
  vips::VOption* options = VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", FailOn);
  // The header is the first frame's: it tells how many there are.
  if (page_ > 0 && !headerOnly) options->set("page", page_);
  const std::string_view loader = loader_;
  const double reduce = std::max(1.0, shrink / ResamplerShare);
  if (!headerOnly && loader == "VipsForeignLoadJpegSource") {
    int factor = 1;
    while (factor * 2 <= reduce && factor < MaxJpegShrink) factor *= 2;
    options->set("shrink", factor);
  } else if (!headerOnly && loader == "VipsForeignLoadWebpSource") {
    options->set("scale", 1 / reduce);
  } else if (!headerOnly && loader == "VipsForeignLoadSvgSource") {
    // Drawn at the size it is shown at, larger or smaller than its own.
    const double most = std::sqrt(static_cast<double>(MaxSourcePixels) / (static_cast<double>(width_) * height_));
    options->set("scale", std::min(1 / shrink, most));
  }
  if (loader == MagickLoader) {
    // The blob only refers to our bytes; its reference is given back
    // however the loader ends.
    const std::unique_ptr<VipsBlob, void (*)(VipsBlob*)> blob(vips_blob_new(nullptr, bytes_->data(), bytes_->size()),
                                                              [](VipsBlob* b) { vips_area_unref(VIPS_AREA(b)); });
    VImage image = VImage::magickload_buffer(blob.get(), options);
    // ImageMagick hands over a TGA's rows in their stored order and its
    // origin (bottom left unless the header says top) as an orientation
    // tag, which toSrgb applies like a photo's.
    return image;
  }
  return VImage::new_from_source(vips::VSource::new_from_memory(bytes_->data(), bytes_->size()), "", options);
}

VImage ImageSource::decodeHeader() const { return load(1, true); }

VImage ImageSource::decode(double shrink) const {
  if (loader_.empty()) return pixels_;
  try {
    return toSrgb(load(shrink, false));
  } catch (const VError& e) {
    throw Error::about(name_, " is damaged or cannot be read: " + imageLibraryError(e));
  }
}

RgbaImage renderRgba(VImage image) {
  if (!image.has_alpha()) image = image.bandjoin_const({255});
  RgbaImage out{image.width(), image.height(), {}};
  std::size_t size = 0;
  void* memory = image.write_to_memory(&size);
  const auto* p = static_cast<const std::uint8_t*>(memory);
  out.pixels.assign(p, p + size);
  g_free(memory);
  return out;
}

RgbaImage decodeImage(std::span<const std::uint8_t> bytes, const std::string& name) {
  const ImageSource source = ImageSource::open({bytes.begin(), bytes.end()}, name);
  try {
    return renderRgba(source.decode());
  } catch (const VError& e) {
    throw Error::about(name, " is damaged or cannot be read: " + imageLibraryError(e));
  }
}

}  // namespace showpic::make
