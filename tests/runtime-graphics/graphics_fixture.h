// A fixture for graphics tests: a backend that records raised errors (answering Yes), a fresh
// runtime state, and pixel helpers.
#pragma once

#include <gtest/gtest.h>
#include <lodepng.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/runtime_internal.h"
#include "runtime/images.h"
#include "runtime/text.h"

class ErrorRecorder final : public Backend {
 public:
  std::vector<int> errors;
  int tones = 0;
  double clock = 0;  // virtual: sleeping advances it at once
  void Present(std::shared_ptr<const Frame>) override {}
  void SetTitle(const std::string&) override {}
  void PlaceWindow(int, int) override {}
  std::string ReadClipboard() override { return ""; }
  void OpenDocument(const std::string&) override {}
  void PlayTone(double, double) override { ++tones; }
  bool ErrorDialog(int code, const std::string&) override {
    errors.push_back(code);
    return true;
  }
  double Now() override { return clock; }
  void Sleep(double seconds) override { clock += seconds; }
  double TimeOfDay() override { return 0; }
  void WaitForInput(double) override {}
};

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRuntimeState();
    InstallBackend(&backend_);
  }
  void TearDown() override {
    ResetGraphics();
    InstallBackend(nullptr);
  }

  std::vector<int>& Errors() { return backend_.errors; }
  int Tones() const { return backend_.tones; }

  // A new image made the destination.
  ImageHandle Canvas(int width, int height) {
    ImageHandle image = NewImage(width, height, 32);
    SetDestination(image);
    return image;
  }

  static ArgbColor Pixel(ImageHandle image, int x, int y) {
    ImageSnapshot s = SnapshotImage(image);
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0xDEADBEEF;
    return s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)];
  }

  // The image as rows of characters: '#' where the pixel equals `ink`, '.' elsewhere.
  static std::vector<std::string> Mask(ImageHandle image, ArgbColor ink) {
    ImageSnapshot s = SnapshotImage(image);
    std::vector<std::string> rows(std::size_t(s.height), std::string(std::size_t(s.width), '.'));
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)] == ink) rows[y][x] = '#';
    return rows;
  }

  // Number of pixels of the rectangle (inclusive) that are not `color`.
  static int CountOther(ImageHandle image, int x1, int y1, int x2, int y2, ArgbColor color) {
    ImageSnapshot s = SnapshotImage(image);
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)] != color) ++n;
    return n;
  }

  // Writes an image as a PNG for a person to look at; the path is returned.
  static std::string WriteSnapshot(ImageHandle image, const std::string& name) {
    ImageSnapshot s = SnapshotImage(image);
    std::vector<unsigned char> rgba(s.pixels.size() * 4);
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
      ArgbColor p = s.pixels[i];
      rgba[4 * i] = (p >> 16) & 0xFF;
      rgba[4 * i + 1] = (p >> 8) & 0xFF;
      rgba[4 * i + 2] = p & 0xFF;
      rgba[4 * i + 3] = (p >> 24) & 0xFF;
    }
    const char* dir = std::getenv("GRAPHICS_TEST_OUTPUT");
    std::string path =
        (std::filesystem::path(dir != nullptr ? dir : std::filesystem::temp_directory_path().string()) /
         name).string();
    lodepng::encode(path, rgba, unsigned(s.width), unsigned(s.height));
    return path;
  }

 private:
  ErrorRecorder backend_;
};

// A scratch directory, removed afterwards; optionally the current directory meanwhile.
class ScratchDir {
 public:
  explicit ScratchDir(bool enter = false) {
    path_ = std::filesystem::temp_directory_path() /
            ("graphics-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchDir() {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
