#include "PngEncoding.h"

#include "dsp/ParallelColumns.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Rows are compressed in strips of about this many bytes, each on its own and on as many cores
// as there are strips, and the strips joined into one stream. The strips depend on the image
// alone, so the file's bytes do not depend on the cores.
constexpr std::size_t kStripBytes = std::size_t{1} << 18;
// The longest IDAT chunk written; a decoder takes the image data from any number of them.
constexpr std::size_t kLongestChunk = std::size_t{1} << 20;
// A spare pool beyond this gains nothing on strips this small.
constexpr int kMostWorkers = 8;

[[noreturn]] void encodingFailed(const std::string& reason) {
  throw std::runtime_error("the image could not be encoded as PNG: " + reason);
}

void appendBigEndian(std::string& out, std::uint32_t v) {
  for (const int shift : {24, 16, 8, 0})
    out.push_back(static_cast<char>(v >> shift & 0xffu));
}

// A chunk: its length, its type, its data and the CRC of type and data.
void appendChunk(std::string& out, const char* type, const char* data, std::size_t length) {
  appendBigEndian(out, static_cast<std::uint32_t>(length));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(data, length);
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + start);
  appendBigEndian(out, static_cast<std::uint32_t>(crc32_z(0, checked, length + 4)));
}

// Rows [first, end) as PNG scanlines: filter type 0 (none), then R, G, B of every pixel.
std::vector<Bytef> scanlines(const ImageCanvas& image, int first, int end) {
  const auto width = static_cast<std::size_t>(image.width());
  std::vector<Bytef> raw(static_cast<std::size_t>(end - first) * (1 + 3 * width));
  Bytef* at = raw.data();
  for (int y = first; y < end; ++y) {
    *at++ = 0;
    const std::uint32_t* row = image.pixels().data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) {
      at[0] = static_cast<Bytef>(row[x] >> 16);
      at[1] = static_cast<Bytef>(row[x] >> 8);
      at[2] = static_cast<Bytef>(row[x]);
      at += 3;
    }
  }
  return raw;
}

// One strip of the stream: raw deflate at the fastest level, ended on a byte boundary so that
// the next strip can follow, or, for the last, with the final block.
struct Strip {
  std::string deflated;
  uLong adler = 1;
  std::size_t rawLength = 0;
  bool failed = false;
};

Strip deflatedStrip(const std::vector<Bytef>& raw, bool last) {
  Strip strip;
  strip.rawLength = raw.size();
  strip.adler = adler32_z(1, raw.data(), raw.size());
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    strip.failed = true;
    return strip;
  }
  // The bound holds a finished stream; a flush adds at most an empty stored block.
  strip.deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(strip.deflated.data());
  z.avail_out = static_cast<uInt>(strip.deflated.size());
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  strip.failed = last ? result != Z_STREAM_END : result != Z_OK || z.avail_in != 0;
  strip.deflated.resize(strip.deflated.size() - z.avail_out);
  deflateEnd(&z);
  return strip;
}

} // namespace

std::string pngBytes(const ImageCanvas& image) {
  const int width = image.width();
  const int height = image.height();
  if (width < 1 || height < 1) encodingFailed("the image has no pixels");
  const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
  const int rowsPerStrip = static_cast<int>(
      std::clamp<std::size_t>(kStripBytes / rowBytes, 1, static_cast<std::size_t>(height)));
  const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
  std::vector<Strip> parts(static_cast<std::size_t>(strips));
  parallelColumns(
      strips, std::min({strips, availableCores(), kMostWorkers}), 1, [&](int begin, int end, int) {
        for (int s = begin; s < end; ++s) {
          const int first = s * rowsPerStrip;
          parts[static_cast<std::size_t>(s)] = deflatedStrip(
              scanlines(image, first, std::min(first + rowsPerStrip, height)), s == strips - 1);
        }
      });

  // The zlib stream: its header (deflate, 32-KiB window, fastest level), the strips, and the
  // Adler-32 of all the scanlines.
  std::string stream = {'\x78', '\x01'};
  uLong adler = 1;
  for (const Strip& part : parts) {
    if (part.failed) encodingFailed("the compressor failed");
    stream += part.deflated;
    adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.rawLength));
  }
  appendBigEndian(stream, static_cast<std::uint32_t>(adler));

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(width));
  appendBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits per channel, RGB, deflate, adaptive filtering's method, no interlace.
  header += std::string{'\x08', '\x02', '\x00', '\x00', '\x00'};
  appendChunk(png, "IHDR", header.data(), header.size());
  for (std::size_t at = 0; at < stream.size(); at += kLongestChunk)
    appendChunk(png, "IDAT", stream.data() + at, std::min(kLongestChunk, stream.size() - at));
  appendChunk(png, "IEND", "", 0);
  return png;
}
