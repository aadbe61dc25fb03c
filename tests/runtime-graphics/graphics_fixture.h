// A fixture for graphics tests on the test's own thread: a recording backend (the error dialog
// answers Yes), a fresh runtime state, and pixel helpers that take image handles.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/headless/headless.h"
#include "runtime/images.h"
#include "runtime/text.h"
#include "tests/support/pixels.h"
#include "tests/support/recording_backend.h"
#include "tests/support/work_dir.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { backend_.emplace(); }
  void TearDown() override { backend_.reset(); }

  std::vector<int>& Errors() { return backend_->errors; }
  int Tones() const { return backend_->tones; }

  // A new image made the destination.
  ImageHandle Canvas(int width, int height) {
    ImageHandle image = NewImage(width, height, 32);
    SetDestination(image);
    return image;
  }

  static ArgbColor Pixel(ImageHandle image, int x, int y) {
    return PixelOf(SnapshotImage(image), x, y);
  }
  static std::vector<std::string> Mask(ImageHandle image, ArgbColor ink) {
    return ::Mask(SnapshotImage(image), ink);
  }
  static int CountOther(ImageHandle image, int x1, int y1, int x2, int y2, ArgbColor color) {
    return ::CountOther(SnapshotImage(image), x1, y1, x2, y2, color);
  }

  // Writes an image as a PNG for a person to look at (into GRAPHICS_TEST_OUTPUT, else the
  // temporary directory); the path is returned.
  static std::string WriteSnapshot(ImageHandle image, const std::string& name) {
    const char* dir = std::getenv("GRAPHICS_TEST_OUTPUT");
    const std::string path =
        (std::filesystem::path(dir != nullptr ? dir : std::filesystem::temp_directory_path().string()) /
         name).string();
    headless::WritePng(SnapshotImage(image), path);
    return path;
  }

 private:
  std::optional<RecordingBackend> backend_;
};
