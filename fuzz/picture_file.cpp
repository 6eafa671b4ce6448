// Fuzz target: a self-displaying picture file as `info` and `extract` read
// it. Whatever parses must decode without reading past its data, show on
// every adapter that takes it exactly when the shown rows are present, and
// compose back into a file that parses to the same picture.
#include <algorithm>
#include <optional>
#include <vector>

#include "display/screen.h"
#include "format/codec.h"
#include "format/compose.h"
#include "format/parse.h"
#include "fuzz/check.h"
#include "fuzz/targets.h"

namespace showpic::fuzz {

namespace F = format;

namespace {

std::optional<F::ParsedPicture> tryParse(std::span<const std::uint8_t> file, bool requireCompleteData) {
  try {
    return F::parse(file, {.requireCompleteData = requireCompleteData});
  } catch (const F::FormatError&) {
    return std::nullopt;
  }
}

bool valuesFitDepth(const F::IndexedImage& image, int bitsPerPixel) {
  unsigned limit = 1u << bitsPerPixel;
  return std::all_of(image.pixels.begin(), image.pixels.end(), [&](std::uint8_t v) { return v < limit; });
}

void checkLayout(const F::ParsedPicture& p) {
  check(p.loadImageBytes + layout::ExeHeaderBytes <= p.fileBytes, "the load image lies inside the file");
  check(p.dataStart >= layout::ViewerCodeOffset + layout::StackBytes,
        "the data starts behind header, palette and stack");
  check(p.dataStart + p.data.size() == p.loadImageBytes, "the data runs from the data start to the image end");
  check(p.scan.completeRows >= 0 && p.scan.completeRows <= p.header.height, "complete rows within the height");
  check(p.scan.bytesUsed <= p.data.size(), "the rows use no more bytes than the data holds");
  check(p.dataComplete() == p.scan.problem.empty(), "a problem is named exactly when rows are missing");
}

// Decoding is tried on complete pictures only: the rows-so-far decoder
// allocates the whole height the header claims, which a hostile header
// makes huge; for missing rows the whole-picture decoder must refuse.
void checkDecoding(const F::ParsedPicture& p) {
  const F::PictureHeader& h = p.header;
  if (!p.dataComplete()) {
    bool refused = false;
    try {
      F::decodePicture(p);
    } catch (const F::FormatError&) {
      refused = true;
    }
    check(refused, "a picture with missing rows is not decoded whole");
    return;
  }
  for (F::Extent extent : {F::Extent::Picture, F::Extent::StoredLines}) {
    F::DecodedPicture d = F::decodeAvailableRows(h, p.data, extent);
    check(d.scan.completeRows == h.height && d.scan.bytesUsed == p.scan.bytesUsed,
          "decoding walks the same rows as the parse's scan");
    int width = extent == F::Extent::Picture ? h.width : F::storedLinePixels(h);
    check(d.image.width == width && d.image.height == h.height &&
              d.image.pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(h.height),
          "the decoded image has the header's size");
    if (extent == F::Extent::Picture) check(valuesFitDepth(d.image, h.bitsPerPixel), "decoded values fit the depth");
  }
}

void checkAdapters(const F::ParsedPicture& p) {
  std::vector<display::ScreenMode> modes;  // several adapters share a mode: draw each once
  for (std::string_view adapter : display::adapterNames()) {
    std::optional<display::ScreenMode> mode = display::screenModeFor(adapter, p.header);
    if (!mode || std::find(modes.begin(), modes.end(), *mode) != modes.end()) continue;
    modes.push_back(*mode);
    const display::ScreenModeInfo& screen = display::screenModeInfo(*mode);
    bool rowsPresent = std::min(p.header.height, screen.height) <= p.scan.completeRows;
    try {
      F::RgbImage shown = display::asShown(p.header, p.palette, p.data, *mode);
      check(rowsPresent, "a screen is drawn only when the rows it shows are present");
      check(shown.width == screen.width && shown.height == screen.height &&
                shown.pixels.size() == static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height),
            "the screen has the mode's size");
    } catch (const F::FormatError&) {
      check(!rowsPresent, "a screen whose rows are all present is drawn");
    }
  }
}

// A complete picture composed again, behind the same viewer, parses to the
// same fields, data and pixels.
void checkRecompose(std::span<const std::uint8_t> file, const F::ParsedPicture& p) {
  if (!p.viewerEnd) return;
  std::span<const std::uint8_t> viewer = file.subspan(layout::ExeHeaderBytes, *p.viewerEnd);
  std::span<const std::uint8_t> rows = std::span(p.data).first(p.scan.bytesUsed);
  std::vector<std::uint8_t> again;
  try {
    again = F::compose(viewer, p.header, p.palette, rows);
  } catch (const F::FormatError&) {
    return;  // the maker is stricter than the reader (encoding, row limit, viewer size)
  }
  std::optional<F::ParsedPicture> q = tryParse(again, true);
  check(q.has_value(), "a composed file parses");
  check(q->header.width == p.header.width && q->header.height == p.header.height &&
            q->header.bytesPerLine == p.header.bytesPerLine && q->header.bitsPerPixel == p.header.bitsPerPixel &&
            q->header.encoding == p.header.encoding,
        "composing keeps the picture fields");
  check(std::equal(q->data.begin(), q->data.end(), rows.begin(), rows.end()), "composing keeps the data");
  std::size_t used = std::size_t{1} << p.header.bitsPerPixel;
  check(std::equal(p.palette.begin(), p.palette.begin() + static_cast<std::ptrdiff_t>(used), q->palette.begin()),
        "composing keeps the palette entries the picture uses");
  check(F::decodePicture(*q) == F::decodePicture(p), "the composed file shows the same pixels");
}

// The decoded pixels encoded by this library decode back to themselves.
void checkReencode(const F::ParsedPicture& p) {
  F::IndexedImage image = F::decodePicture(p);
  for (F::EncodingChoice choice : {F::EncodingChoice::Raw, F::EncodingChoice::RunLength}) {
    F::EncodedPicture e;
    try {
      e = F::encodePicture(image, p.header.bitsPerPixel, choice);
    } catch (const F::FormatError&) {
      continue;  // a row over the limit in this encoding
    }
    check(F::decodePicture(e.header, e.data) == image, "encoding then decoding gives the pixels back");
  }
}

}  // namespace

void pictureFile(std::span<const std::uint8_t> input) {
  std::optional<F::ParsedPicture> p = tryParse(input, false);
  if (!p) return;
  checkLayout(*p);
  check(tryParse(input, true).has_value() == p->dataComplete(), "a strict parse fails exactly for missing rows");
  checkDecoding(*p);
  checkAdapters(*p);
  if (!p->dataComplete()) return;
  checkRecompose(input, *p);
  checkReencode(*p);
}

}  // namespace showpic::fuzz
