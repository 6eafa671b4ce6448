// Picture data as a whole: walking the rows of raw or run-length data,
// decoding them into pixel values and encoding pixel values into data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/picture.h"

namespace showpic::format {

// What the data holds for a header: how many rows are complete and the
// bytes they take. Only complete rows count; `problem` says where and why
// the data stopped when fewer than `height` rows are complete.
struct DataScan {
  int completeRows = 0;
  size_t bytesUsed = 0;        // bytes of the complete rows, from the data start
  size_t longestRowBytes = 0;  // stored bytes of the longest complete row
  int longestRow = -1;         // its index, -1 when there is none
  std::string problem;         // empty when every row is complete
  bool complete(const PictureHeader& h) const { return completeRows == h.height; }
};

// The header's fields must be valid (validatePictureFields).
DataScan scanData(const PictureHeader& header, std::span<const uint8_t> data);

// How wide decoded rows are: the picture's own width, or every pixel its
// stored lines hold (padding included), which is what the viewer copies to
// the screen before clipping.
enum class Extent { Picture, StoredLines };

struct DecodedPicture {
  IndexedImage image;  // rows past scan.completeRows are zero
  DataScan scan;
};

// Decodes the rows that are present; never reads past `data`.
DecodedPicture decodeAvailableRows(const PictureHeader& header, std::span<const uint8_t> data,
                                   Extent extent = Extent::Picture);
// Decodes the whole picture; throws FormatError when the data ends early.
IndexedImage decodePicture(const PictureHeader& header, std::span<const uint8_t> data, Extent extent = Extent::Picture);

enum class EncodingChoice { Raw, RunLength, Smaller };

struct EncodedPicture {
  PictureHeader header;  // width, height, bytesPerLine, bitsPerPixel, encoding set
  std::vector<uint8_t> data;
};

// Packs pixel values (each below 2^bitsPerPixel) into rows of the given
// depth and encodes them. Smaller picks run-length only when it is smaller
// than raw and every row fits the row size limit. Throws FormatError for
// pixel values the depth cannot hold, bad sizes, or rows over the limit.
EncodedPicture encodePicture(const IndexedImage& image, int bitsPerPixel, EncodingChoice choice);

// One row's lines as stored raw (bitsPerPixel plane lines for planar
// pictures), packed from pixel values; used by the encoder and by tests
// that build data by hand.
std::vector<uint8_t> packRow(const IndexedImage& image, int row, const PictureHeader& header);

}  // namespace showpic::format
