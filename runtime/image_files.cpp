// Decoding image files: PNG through LodePNG; every other format, and what LodePNG refuses,
// through stb_image.
#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "runtime/graphics_internal.h"
#include "runtime/images.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// A side as long as the most pixels an image may hold; the area is checked before decoding.
#define STBI_MAX_DIMENSIONS (1 << 26)
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

static_assert(STBI_MAX_DIMENSIONS == graphics::kMaxImagePixels);

namespace {

// Files larger than this cannot hold an image the runtime would accept.
constexpr std::streamoff kMaxFileBytes = std::streamoff(1) << 30;

bool ReadFile(const std::string& name, std::vector<unsigned char>& bytes) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  if (size <= 0 || size > kMaxFileBytes) return false;
  file.seekg(0, std::ios::beg);
  bytes.resize(std::size_t(size));
  file.read(reinterpret_cast<char*>(bytes.data()), size);
  return bool(file);
}

// RGBA bytes (as both decoders give them) to ARGB pixels.
std::vector<ArgbColor> ToArgb(const unsigned char* rgba, std::size_t count) {
  std::vector<ArgbColor> pixels(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = rgba + 4 * i;
    pixels[i] = ArgbColor(p[3]) << 24 | ArgbColor(p[0]) << 16 | ArgbColor(p[1]) << 8 | p[2];
  }
  return pixels;
}

ImageHandle DecodePng(const std::vector<unsigned char>& bytes) {
  unsigned width = 0, height = 0;
  {
    lodepng::State state;
    if (lodepng_inspect(&width, &height, &state, bytes.data(), bytes.size()) != 0) return kNoImage;
  }
  if (!graphics::SizeAllowed(width, height)) return kNoImage;
  unsigned char* rgba = nullptr;
  if (lodepng_decode32(&rgba, &width, &height, bytes.data(), bytes.size()) != 0 || rgba == nullptr) {
    std::free(rgba);
    return kNoImage;
  }
  ImageHandle handle = kNoImage;
  try {
    handle = graphics::AdoptPixels(std::int32_t(width), std::int32_t(height),
                                   ToArgb(rgba, std::size_t(width) * height));
  } catch (const std::bad_alloc&) {
    handle = kNoImage;
  }
  std::free(rgba);
  return handle;
}

// False for a JPEG file with a Huffman table of more than 256 codes: stb_image writes such a
// table past the end of its arrays. Every segment that holds tables is looked at, also those
// between the scans of a progressive file; a table is read as the decoder reads it, on past the
// segment's end when the segment's length says so.
bool JpegHuffmanTablesFit(const std::vector<unsigned char>& b) {
  // The start marker, after any number of fill bytes 0xFF as the decoder allows.
  std::size_t start = 0;
  while (start < b.size() && b[start] == 0xFF) ++start;
  if (start == 0 || start >= b.size() || b[start] != 0xD8) return true;
  auto at = [&](std::size_t i) -> std::size_t { return i < b.size() ? b[i] : 0; };
  std::size_t i = start + 1;
  while (i + 1 < b.size()) {
    const std::size_t marker = b[i + 1];
    // Scan data, fill bytes, stuffed zeros and the markers without a length are stepped over.
    if (b[i] != 0xFF || marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      i += 2;
      continue;
    }
    const std::size_t length = at(i + 2) << 8 | at(i + 3);
    if (marker == 0xC4) {
      long left = long(length) - 2;
      std::size_t table = i + 4;
      while (left > 0 && table < b.size()) {
        std::size_t codes = 0;
        for (std::size_t k = 1; k <= 16; ++k) codes += at(table + k);
        if (codes > 256) return false;
        left -= long(17 + codes);
        table += 17 + codes;
      }
    }
    i += 2 + length;
  }
  return true;
}

// Pixels of 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA) bytes to ARGB pixels.
std::vector<ArgbColor> ChannelsToArgb(const unsigned char* data, int channels, std::size_t count) {
  std::vector<ArgbColor> pixels(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = data + std::size_t(channels) * i;
    ArgbColor r = p[0], g = p[0], b = p[0], a = 0xFF;
    if (channels == 2) a = p[1];
    if (channels >= 3) {
      g = p[1];
      b = p[2];
    }
    if (channels == 4) a = p[3];
    pixels[i] = a << 24 | r << 16 | g << 8 | b;
  }
  return pixels;
}

// The image is decoded in its own channel count and widened to ARGB here: stb_image's own
// conversion to four channels reads past the end of 16-bit PNM pixel data.
ImageHandle DecodeOther(const std::vector<unsigned char>& bytes) {
  if (bytes.size() > std::size_t(INT32_MAX)) return kNoImage;
  const int length = int(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!JpegHuffmanTablesFit(bytes)) return kNoImage;
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) return kNoImage;
  if (!graphics::SizeAllowed(width, height)) return kNoImage;
  unsigned char* data = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 0);
  if (data == nullptr) return kNoImage;
  ImageHandle handle = kNoImage;
  if (graphics::SizeAllowed(width, height) && channels >= 1 && channels <= 4) {
    try {
      handle = graphics::AdoptPixels(
          width, height,
          ChannelsToArgb(data, channels, std::size_t(width) * std::size_t(height)));
    } catch (const std::bad_alloc&) {
      handle = kNoImage;
    }
  }
  stbi_image_free(data);
  return handle;
}

bool LooksLikePng(const std::vector<unsigned char>& bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

}  // namespace

ImageHandle LoadImage(const RuntimeString& file_name) {
  std::vector<unsigned char> bytes;
  try {
    if (file_name.empty() || !ReadFile(file_name, bytes)) return kNoImage;
  } catch (const std::bad_alloc&) {
    return kNoImage;
  }
  if (LooksLikePng(bytes)) {
    ImageHandle handle = DecodePng(bytes);
    if (handle != kNoImage) return handle;
  }
  return DecodeOther(bytes);
}
