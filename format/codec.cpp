#include "format/codec.h"

#include <algorithm>

#include "format/run_length.h"

namespace showpic::format {

namespace L = layout;

namespace {

// Walks the data row by row, as the viewer does: raw rows are a fixed
// number of bytes; run-length rows end where the codes of their last line
// end.
class RowReader {
 public:
  RowReader(const PictureHeader& h, std::span<const uint8_t> data)
      : header_(h),
        data_(data),
        lineBytes_(static_cast<size_t>(lineBytes(h))),
        lines_(static_cast<size_t>(linesPerRow(h))) {}

  size_t rowBytesDecoded() const { return lineBytes_ * lines_; }
  size_t position() const { return pos_; }
  const std::string& problem() const { return problem_; }

  // Decodes the next row into `row` (its lines back to back); false when
  // the data ends inside it.
  bool next(std::span<uint8_t> row) {
    if (!header_.isRunLength()) {
      if (data_.size() - pos_ < row.size())
        return fail("a raw row needs " + std::to_string(row.size()) + " bytes, " + std::to_string(data_.size() - pos_) +
                    " are left");
      std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), row.size(), row.begin());
      pos_ += row.size();
    } else {
      // A line starts cleared, as the screen the viewer draws on: a run of
      // count 0 leaves a byte of it unstored.
      std::fill(row.begin(), row.end(), uint8_t{0});
      for (size_t line = 0; line < lines_; ++line) {
        LineDecode d = decodeLine(data_.subspan(pos_), row.subspan(line * lineBytes_, lineBytes_));
        pos_ += d.codeBytes;
        if (!d.complete)
          return fail(lines_ > 1 ? "the codes of plane line " + std::to_string(line) + " stop short"
                                 : std::string("the codes of the line stop short"));
      }
    }
    ++row_;
    return true;
  }

 private:
  bool fail(const std::string& why) {
    problem_ = "picture data ends inside row " + std::to_string(row_) + " (rows count from 0, the header says " +
               std::to_string(header_.height) + "): " + why;
    return false;
  }

  const PictureHeader& header_;
  std::span<const uint8_t> data_;
  size_t lineBytes_;
  size_t lines_;
  size_t pos_ = 0;
  int row_ = 0;
  std::string problem_;
};

uint8_t bitAt(std::span<const uint8_t> line, int x) {
  unsigned shift = L::PixelsPerByte - 1 - static_cast<unsigned>(x) % L::PixelsPerByte;
  return (line[static_cast<size_t>(x) / L::PixelsPerByte] >> shift) & 1u;
}

void unpackRow(const PictureHeader& h, std::span<const uint8_t> row, IndexedImage& image, int y) {
  size_t lineLength = static_cast<size_t>(lineBytes(h));
  PictureKind kind = kindOf(h.bitsPerPixel);
  for (int x = 0; x < image.width; ++x) {
    uint8_t value = 0;
    switch (kind) {
      case PictureKind::OneBit: value = bitAt(row, x); break;
      case PictureKind::BytePerPixel: value = row[static_cast<size_t>(x)]; break;
      case PictureKind::Planar:
        for (int p = 0; p < h.bitsPerPixel; ++p)
          value =
              static_cast<uint8_t>(value | bitAt(row.subspan(static_cast<size_t>(p) * lineLength, lineLength), x) << p);
        break;
    }
    image.at(x, y) = value;
  }
}

// Reads rows until `height` are complete or the data ends, handing each
// decoded row to `onRow(row, y)`.
template <typename OnRow>
DataScan walkRows(const PictureHeader& h, std::span<const uint8_t> data, OnRow onRow) {
  validatePictureFields(h);
  RowReader reader(h, data);
  std::vector<uint8_t> row(reader.rowBytesDecoded());
  DataScan scan;
  while (scan.completeRows < h.height) {
    size_t start = reader.position();
    if (!reader.next(row)) {
      scan.problem = reader.problem();
      break;
    }
    size_t taken = reader.position() - start;
    if (scan.longestRow < 0 || taken > scan.longestRowBytes) {
      scan.longestRowBytes = taken;
      scan.longestRow = scan.completeRows;
    }
    onRow(std::span<const uint8_t>(row), scan.completeRows);
    ++scan.completeRows;
  }
  scan.bytesUsed = reader.position();
  return scan;
}

}  // namespace

DataScan scanData(const PictureHeader& h, std::span<const uint8_t> data) {
  return walkRows(h, data, [](std::span<const uint8_t>, int) {});
}

DecodedPicture decodeAvailableRows(const PictureHeader& h, std::span<const uint8_t> data, Extent extent) {
  validatePictureFields(h);
  int width = extent == Extent::Picture ? h.width : storedLinePixels(h);
  DecodedPicture out{IndexedImage(width, h.height), {}};
  out.scan = walkRows(h, data, [&](std::span<const uint8_t> row, int y) { unpackRow(h, row, out.image, y); });
  return out;
}

IndexedImage decodePicture(const PictureHeader& h, std::span<const uint8_t> data, Extent extent) {
  // Missing rows are found by a scan, which holds one row, before the image
  // is allocated: a short file whose header claims 32,767 rows of 32,767
  // bytes is refused without taking a gigabyte first.
  DataScan scan = scanData(h, data);
  if (!scan.complete(h)) throw FormatError(scan.problem);
  return std::move(decodeAvailableRows(h, data, extent).image);
}

std::vector<uint8_t> packRow(const IndexedImage& image, int y, const PictureHeader& h) {
  size_t lineLength = static_cast<size_t>(lineBytes(h));
  std::vector<uint8_t> row(lineLength * static_cast<size_t>(linesPerRow(h)), 0);
  PictureKind kind = kindOf(h.bitsPerPixel);
  for (int x = 0; x < image.width; ++x) {
    uint8_t value = image.at(x, y);
    if (kind == PictureKind::BytePerPixel) {
      row[static_cast<size_t>(x)] = value;
      continue;
    }
    size_t byte = static_cast<size_t>(x) / L::PixelsPerByte;
    uint8_t mask = static_cast<uint8_t>(0x80u >> (static_cast<unsigned>(x) % L::PixelsPerByte));
    int planes = kind == PictureKind::Planar ? h.bitsPerPixel : 1;
    for (int p = 0; p < planes; ++p)
      if (value >> p & 1u) row[static_cast<size_t>(p) * lineLength + byte] |= mask;
  }
  return row;
}

EncodedPicture encodePicture(const IndexedImage& image, int bits, EncodingChoice choice) {
  PictureHeader h;
  h.width = image.width;
  h.height = image.height;
  h.bitsPerPixel = bits;
  kindOf(bits);
  if (image.width < L::MinPictureDimension || image.width > L::MaxPictureDimension ||
      image.height < L::MinPictureDimension || image.height > L::MaxPictureDimension)
    throw FormatError("picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                      " pixels; width and height must be from 1 to " + std::to_string(L::MaxPictureDimension));
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    throw FormatError("picture holds " + std::to_string(image.pixels.size()) + " pixel values for " +
                      std::to_string(image.width) + " x " + std::to_string(image.height));
  h.bytesPerLine = minimumBytesPerLine(image.width, bits);
  unsigned limit = 1u << bits;
  for (size_t i = 0; i < image.pixels.size(); ++i)
    if (image.pixels[i] >= limit)
      throw FormatError("pixel (" + std::to_string(i % static_cast<size_t>(image.width)) + ", " +
                        std::to_string(i / static_cast<size_t>(image.width)) + ") has value " +
                        std::to_string(image.pixels[i]) + (bits == 8 ? "; an " : "; a ") + std::to_string(bits) +
                        "-bit picture holds 0 to " + std::to_string(limit - 1));

  size_t lineLength = static_cast<size_t>(lineBytes(h));
  std::vector<uint8_t> raw, runLength;
  bool runLengthFits = true;
  for (int y = 0; y < image.height; ++y) {
    std::vector<uint8_t> row = packRow(image, y, h);
    raw.insert(raw.end(), row.begin(), row.end());
    if (choice == EncodingChoice::Raw) continue;
    size_t before = runLength.size();
    for (size_t start = 0; start < row.size(); start += lineLength)
      appendEncodedLine(std::span(row).subspan(start, lineLength), runLength);
    if (runLength.size() - before > L::MaxRowBytes) runLengthFits = false;
  }

  bool useRunLength = choice == EncodingChoice::RunLength ||
                      (choice == EncodingChoice::Smaller && runLengthFits && runLength.size() < raw.size());
  h.encoding = useRunLength ? L::EncodingRunLength : L::EncodingRaw;
  if (useRunLength && !runLengthFits)
    throw FormatError("a run-length row takes more than " + std::to_string(L::MaxRowBytes) +
                      " bytes, more than the viewer can read; store the picture raw");
  validatePictureFields(h);  // raw rows over the limit
  return {h, useRunLength ? std::move(runLength) : std::move(raw)};
}

}  // namespace showpic::format
