// Presented frames are brought up to date by copying only what changed on the screen since a
// kept frame was taken. Random drawing of every kind, presented after each few steps while the
// backend holds on to some frames and lets others go, must always present the screen exactly.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/runtime_internal.h"
#include "runtime/display.h"
#include "runtime/images.h"
#include "runtime/text.h"

namespace {

// Keeps the newest frames (how many it keeps changes as the test goes, so that frames come
// back to the runtime at different ages).
class FrameKeeper final : public SilentBackend {
 public:
  std::deque<std::shared_ptr<const Frame>> frames;
  std::size_t keep = 1;
  int presented = 0;
  void Present(std::shared_ptr<const Frame> frame) override {
    ++presented;
    frames.push_back(std::move(frame));
    while (frames.size() > keep) frames.pop_front();
  }
};

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRuntimeState();
    ResetGraphics();
    InstallBackend(&backend_);
  }
  void TearDown() override {
    backend_.frames.clear();
    ResetGraphics();
    InstallBackend(nullptr);
  }
  FrameKeeper backend_;
};

TEST_F(Presentation, EveryFrameIsTheScreenAfterRandomDrawing) {
  std::mt19937 rng(20240611);
  auto coord = [&](int limit) { return int(rng() % unsigned(limit + 80)) - 40; };
  auto colour = [&]() -> ArgbColor {
    const ArgbColor alpha = (rng() % 3 == 0) ? ArgbColor(rng() % 256) << 24 : 0xFF000000u;
    return alpha | (rng() & 0x00FFFFFFu);
  };
  const FontHandle ttf = LoadFont("arial.ttf", 21);
  const FontHandle ttf_mono = LoadFont("arial.ttf", 33, "MONOSPACE");
  ASSERT_GE(ttf, 32);
  ASSERT_GE(ttf_mono, 32);
  const ImageHandle sprite = NewImage(23, 17, 32);
  SetDestination(sprite);
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 23; ++x) SetPixel(x, y, colour());
  }
  ImageHandle screens[2] = {NewImage(320, 200, 32), NewImage(301, 177, 32)};
  SetScreen(screens[0]);
  SetDestination(kScreen);
  // Besides plain words: control bytes, a form feed (which clears the image) and a text long
  // enough to wrap.
  const std::string texts[] = {"Wj|g", "x", " ", "Check Guess", "~~~", "\xdb\xb0",
                               "a\tb\rc\x1c\x1d\x1e\x1f", "\x0c", std::string(50, 'w')};
  const auto text = [&] { return texts[rng() % std::size(texts)]; };

  Frame previous;
  for (int step = 0; step < 3000; ++step) {
    const int w = ImageWidth(kScreen), h = ImageHeight(kScreen);
    switch (rng() % 12) {
      case 0:
        DrawLine(coord(w), coord(h), coord(w), coord(h), colour(), LineShape::kLine);
        break;
      case 1:
        DrawLine(coord(w), coord(h), coord(w), coord(h), colour(), LineShape::kBox);
        break;
      case 2:
        DrawLine(coord(w), coord(h), rng() % 60, rng() % 60, colour(), LineShape::kFilledBox,
                 SecondPoint::kOffset);
        break;
      case 3:
        SetPixel(coord(w), coord(h), colour());
        break;
      case 4: {
        const FontHandle fonts[] = {kBuiltinFont, ttf, ttf_mono};
        SetFont(fonts[rng() % 3]);
        SetPrintMode(rng() % 2 ? kPrintFillBackground : kPrintKeepBackground);
        SetColors(colour(), colour());
        PrintStringAt(coord(w), coord(h), text());
        break;
      }
      case 5:
        SetFont(rng() % 2 ? kBuiltinFont : ttf);
        LocateCursor(1 + int(rng() % 8), 1 + int(rng() % 10));
        PrintText(text(), rng() % 2 == 0);  // line ends near the bottom scroll
        break;
      case 6:
        if (rng() % 8 == 0) {
          PutImage(sprite, kScreen);  // stretched over the whole screen
        } else {
          PutImage(coord(w), coord(h), coord(w), coord(h), sprite, kScreen);
        }
        break;
      case 7: {
        const ImageHandle from = rng() % 4 == 0 ? kScreen : sprite;  // the screen onto itself
        PutImage(coord(w), coord(h), from, kScreen);
        break;
      }
      case 8:
        MapTriangle(0, 0, 22, 0, 0, 16, sprite, coord(w), coord(h), coord(w), coord(h),
                    coord(w), coord(h), kScreen);
        break;
      case 9:
        if (rng() % 20 == 0) {
          SetColors(colour(), colour());
          ClearScreen();
        }
        break;
      case 10:
        if (rng() % 40 == 0) {
          SetScreen(screens[rng() % 2]);
          SetDestination(kScreen);
        }
        break;
      case 11:
        backend_.keep = 1 + rng() % 4;
        break;
    }
    if (rng() % 3 == 0) {
      DisplayFrame();
      ASSERT_FALSE(backend_.frames.empty());
      const Frame& frame = *backend_.frames.back();
      const ImageSnapshot screen = SnapshotImage(kScreen);
      ASSERT_EQ(frame.width, screen.width) << "step " << step;
      ASSERT_EQ(frame.height, screen.height) << "step " << step;
      ASSERT_TRUE(frame.pixels == screen.pixels) << "step " << step;
      // A backend updates only the changed area of its window: every pixel that differs from
      // the frame presented before lies inside it.
      if (frame.generation != previous.generation && frame.width == previous.width &&
          frame.height == previous.height) {
        const ScreenArea& c = frame.changed;
        for (int y = 0; y < frame.height; ++y) {
          for (int x = 0; x < frame.width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(frame.width) + std::size_t(x);
            if (frame.pixels[at] != previous.pixels[at]) {
              ASSERT_TRUE(x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height)
                  << "step " << step << ": pixel " << x << "," << y << " outside the area "
                  << c.x << "," << c.y << " " << c.width << "x" << c.height;
            }
          }
        }
      }
      previous.width = frame.width;
      previous.height = frame.height;
      previous.generation = frame.generation;
      previous.pixels = frame.pixels;
    }
  }
}

// A frame the backend still holds is never written again: what it shows stays as presented.
TEST_F(Presentation, HeldFramesKeepTheirPixels) {
  backend_.keep = 4;
  SetScreen(NewImage(64, 48, 32));
  std::vector<std::vector<ArgbColor>> shown;
  for (int i = 0; i < 4; ++i) {
    DrawLine(i * 10, 0, i * 10 + 5, 47, 0xFF000000u + ArgbColor(i + 1) * 0x112233u,
             LineShape::kFilledBox);
    DisplayFrame();
    shown.push_back(backend_.frames.back()->pixels);
  }
  ASSERT_EQ(backend_.frames.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(backend_.frames[i]->pixels == shown[i]);
}

bool SameArea(const ScreenArea& a, const ScreenArea& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A frame goes to the backend only when its pixels differ from the frame presented before, and
// its changed area is what really differs, however much drawing touched.
TEST_F(Presentation, OnlyFramesThatDifferAreSentWithTheAreaThatDiffers) {
  struct Case {
    const char* name;
    void (*draw)();
    bool sent;
    ScreenArea changed;  // when sent
  };
  const std::vector<Case> cases = {
      {"nothing drawn", [] {}, false, {}},
      {"a pixel set to the colour it has", [] { SetPixel(5, 6, 0xFF102030u); }, false, {}},
      {"the screen cleared to the colour it has", [] { ClearScreen(); }, false, {}},
      {"a pixel changed and changed back",
       [] {
         SetPixel(7, 8, 0xFFFFFFFFu);
         SetPixel(7, 8, 0xFF102030u);
       },
       false, {}},
      {"one pixel changed", [] { SetPixel(7, 8, 0xFFFFFFFFu); }, true, {7, 8, 1, 1}},
      {"a box drawn over it with one pixel new",
       [] {
         DrawLine(0, 0, 63, 47, 0xFF102030u, LineShape::kFilledBox);
         SetPixel(40, 30, 0xFF00FF00u);
       },
       true, {7, 8, 34, 23}},  // the pixel of the case before goes back, the new one comes
      {"two pixels far apart",
       [] {
         SetPixel(2, 3, 0xFFFF0000u);
         SetPixel(60, 44, 0xFFFF0000u);
       },
       true, {2, 3, 59, 42}},
  };
  SetScreen(NewImage(64, 48, 32));
  SetColors(0xFFFFFFFFu, 0xFF102030u);
  ClearScreen();
  DisplayFrame();
  ASSERT_EQ(backend_.presented, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int presented = backend_.presented;
    c.draw();
    DisplayFrame();
    ASSERT_EQ(backend_.presented, presented + (c.sent ? 1 : 0));
    const Frame& frame = *backend_.frames.back();
    EXPECT_TRUE(frame.pixels == SnapshotImage(kScreen).pixels);
    if (c.sent) {
      EXPECT_TRUE(SameArea(frame.changed, c.changed))
          << frame.changed.x << "," << frame.changed.y << " " << frame.changed.width << "x"
          << frame.changed.height;
    }
  }
}

// Putting an image that the screen shows whole back onto it looks only at what changed on the
// screen since; what the image itself changed, and another image, must still arrive.
TEST_F(Presentation, PuttingAShownImageBackGivesThatImageWhole) {
  SetScreen(NewImage(64, 48, 32));
  auto make_copy = [](ArgbColor base) {
    const ImageHandle copy = NewImage(64, 48, 32);
    SetDestination(copy);
    for (int y = 0; y < 48; y += 6) DrawLine(0, y, 63, y + 5, base + ArgbColor(y), LineShape::kFilledBox);
    SetDestination(kScreen);
    return copy;
  };
  ImageHandle copy = make_copy(0xFF204060u);
  auto expect_screen_is = [&](ImageHandle image, const char* step) {
    PutImage(copy, kScreen);
    DisplayFrame();
    EXPECT_TRUE(SnapshotImage(kScreen).pixels == SnapshotImage(image).pixels) << step;
    EXPECT_TRUE(backend_.frames.back()->pixels == SnapshotImage(image).pixels) << step;
  };
  expect_screen_is(copy, "the first put");
  DrawLine(10, 10, 30, 20, 0xFFFFFFFFu, LineShape::kFilledBox);
  SetPixel(63, 47, 0xFF000000u);
  expect_screen_is(copy, "over drawing on the screen");
  SetDestination(copy);
  SetPixel(40, 40, 0xFF00FF00u);
  SetDestination(kScreen);
  expect_screen_is(copy, "after a change of the image");
  // Another image, perhaps where the freed one lay in memory.
  FreeImage(copy);
  copy = make_copy(0xFF604020u);
  expect_screen_is(copy, "another image");
}

// A translucent pixel blended over its own colour changes it: equal rows are no reason to skip
// a blending put.
TEST_F(Presentation, ABlendingPutOverTheSamePixelsStillBlends) {
  SetScreen(NewImage(8, 4, 32));
  DisableBlending();
  DrawLine(0, 0, 7, 3, 0x80FF0000u, LineShape::kFilledBox);
  EnableBlending();
  const ImageHandle copy = NewImage(8, 4, 32);
  DisableBlending(copy);
  PutImage(kScreen, copy);  // the same pixels
  const ImageHandle expected = NewImage(8, 4, 32);
  DisableBlending(expected);
  PutImage(kScreen, expected);
  EnableBlending(expected);
  SetDestination(expected);
  DrawLine(0, 0, 7, 3, 0x80FF0000u, LineShape::kFilledBox);  // blended over itself
  SetDestination(kScreen);
  ASSERT_FALSE(SnapshotImage(expected).pixels == SnapshotImage(copy).pixels);
  PutImage(copy, kScreen);
  EXPECT_TRUE(SnapshotImage(kScreen).pixels == SnapshotImage(expected).pixels);
}

}  // namespace
