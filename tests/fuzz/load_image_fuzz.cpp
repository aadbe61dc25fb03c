// Image decoding on arbitrary file contents: LoadImage gives -1, or an image of a sane size
// that can be read and freed; it raises no run-time error either way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/images.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchDirectory();
  FuzzBackend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::FILE* out = std::fopen("picture", "wb");
    FUZZ_CHECK(out != nullptr, "cannot write the image file");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  RecordingBackend& backend = FuzzBackend();
  backend.errors.clear();

  const ImageHandle image = LoadImage("picture");
  FUZZ_CHECK(image == -1 || image < -1, "LoadImage gave handle %d", image);
  if (image < -1) {
    const std::int32_t width = ImageWidth(image);
    const std::int32_t height = ImageHeight(image);
    FUZZ_CHECK(width >= 1 && height >= 1 &&
                   std::int64_t(width) * height <= std::int64_t(1) << 26,
               "an image of %d by %d", width, height);
    const ImageSnapshot pixels = SnapshotImage(image);
    FUZZ_CHECK(pixels.width == width && pixels.height == height &&
                   pixels.pixels.size() == std::size_t(width) * std::size_t(height),
               "the pixels do not match the image's size");
    FreeImage(image);
  }
  FUZZ_CHECK(backend.errors.empty(), "run-time error %d", backend.errors.front());
  return 0;
}
