// Fonts: the built-in 8 by 16 font and TrueType fonts rasterised by FreeType.
#include "runtime/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_BITMAP_H
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/builtin_font.h"
#include "runtime/errors.h"
#include "runtime/fonts_internal.h"
#include "runtime/graphics_internal.h"
#include "runtime/program_end.h"

namespace graphics {

// One face of a font file, parsed once and shared by every font loaded from it, at any height:
// each font has a size of its own on it (FT_Size), activated before it loads a glyph. What is
// learnt about the face's glyphs at one height holds at all heights of a scalable face.
struct FontFace {
  std::vector<FT_Byte> bytes;  // the file, which FreeType reads the face from
  FT_Face face = nullptr;
  std::optional<bool> maps_letters;
  bool shapes_found = false;  // scalable: the glyphs were found to have shapes

  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

struct Font {
  bool builtin = false;
  std::int32_t height = kBuiltinGlyphHeight;
  std::int32_t cell_width = kBuiltinGlyphWidth;
  bool monospace = true;
  // TrueType fonts only:
  std::shared_ptr<FontFace> face;
  FT_Size size = nullptr;     // this font's size on the shared face
  std::int32_t baseline = 0;  // rows from the cell's top to the baseline
  std::array<std::unique_ptr<Glyph>, 256> glyphs;  // rendered on first use

  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() {
    if (size != nullptr) FT_Done_Size(size);  // before the face, which the member lets go
  }
  // Makes this font's size the face's current one, for loading glyphs.
  FT_Face Active() const {
    FT_Activate_Size(size);
    return face->face;
  }
};

namespace {

constexpr FontHandle kFirstLoadedFont = 32;
constexpr std::int32_t kMaxFontHeight = 4096;
// Font files larger than this are not read.
constexpr std::uintmax_t kMaxFontFileBytes = std::uintmax_t(256) << 20;

struct FontStore {
  Font builtin;
  FT_Library library = nullptr;
  std::vector<std::unique_ptr<Font>> loaded;  // handle 32 + index
  // The faces in use, by the file they were read from (as it was then) and their index in it.
  std::map<std::string, std::weak_ptr<FontFace>> faces;

  FontStore() { builtin.builtin = true; }
  FontStore(const FontStore&) = delete;
  FontStore& operator=(const FontStore&) = delete;
  bool fontconfig_started = false;

  ~FontStore() {
    loaded.clear();  // the faces go before the library
    if (library != nullptr) FT_Done_FreeType(library);
    if (fontconfig_started) FcFini();
  }
};

FontStore& Store() {
  static FontStore store;
  return store;
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

struct FontPath {
  std::string path;
  int index = 0;  // face within a collection
};

// The system's font for the family that the file name's stem names ("arial.ttf" -> "arial"), or
// nothing when the system has no font that it accepts as that family or as a stand-in for it.
std::optional<FontPath> MatchSystemFont(const std::string& file_name) {
  const std::string stem = std::filesystem::path(file_name).stem().string();
  if (stem.empty() || FcInit() == FcFalse) return std::nullopt;
  Store().fontconfig_started = true;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(stem.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  // The families that stand for the requested one: the name itself and its strong aliases (such
  // as metric-compatible replacements). Weak entries are the generic fallbacks that every name
  // gets; a match on them would turn any unknown name into some font.
  std::vector<std::string> accepted;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
       ++i) {
    if (value.type == FcTypeString && binding != FcValueBindingWeak) {
      accepted.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
  }
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  std::optional<FontPath> found;
  FcChar8* family = nullptr;
  bool family_ok = false;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    const std::string name(reinterpret_cast<const char*>(family));
    if (std::any_of(accepted.begin(), accepted.end(),
                    [&](const std::string& a) { return same(a, name); })) {
      family_ok = true;
    }
  }
  FcChar8* path = nullptr;
  int index = 0;
  if (family_ok && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = FontPath{reinterpret_cast<const char*>(path), index};
  }
  FcPatternDestroy(match);
  return found;
}

// The same, asked of fontconfig once per name: a program loads one font at many heights, and
// each match costs about half a millisecond.
std::optional<FontPath> SystemFont(const std::string& file_name) {
  static std::map<std::string, std::optional<FontPath>> matched;
  auto known = matched.find(file_name);
  if (known == matched.end()) known = matched.emplace(file_name, MatchSystemFont(file_name)).first;
  return known->second;
}

std::optional<FontPath> FindFontFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (IsRegularFile(name)) return FontPath{name, 0};
  const std::string windows = "C:/Windows/Fonts/" + name;
  if (IsRegularFile(windows)) return FontPath{windows, 0};
  return SystemFont(name);
}

// The face at `index` of the font file, parsed once and shared while any font uses it: a file
// that has changed since (its size or time of change) is read again. nullptr when the file cannot
// be read or FreeType cannot open it.
std::shared_ptr<FontFace> OpenFace(const std::string& path, int index) {
  FontStore& store = Store();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  const std::uintmax_t size = std::uintmax_t(info.st_size);
  if (size == 0 || size > kMaxFontFileBytes) return nullptr;
  const std::string key = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
                          std::to_string(size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                          std::to_string(info.st_mtim.tv_nsec) + "#" + std::to_string(index);
  if (auto cached = store.faces[key].lock()) return cached;
  if (store.library == nullptr && FT_Init_FreeType(&store.library) != 0) {
    store.library = nullptr;
    return nullptr;
  }
  auto face = std::make_shared<FontFace>();
  face->bytes.resize(std::size_t(size));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(face->bytes.data()), std::streamsize(size))) {
    return nullptr;
  }
  if (FT_New_Memory_Face(store.library, face->bytes.data(), FT_Long(face->bytes.size()), index,
                         &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  store.faces[key] = face;
  return face;
}

// What of a glyph is kept, in whole pixels from the pen position on the baseline (y upwards):
// from one cell height left of the pen to two right of it, in the cell's rows, the only rows
// that text is drawn in. An ordinary glyph lies well inside those columns. FreeType renders a
// glyph whole when its outline stays within one cell height above and below the cell as well;
// one that reaches further is rendered only within the kept box. Either way one glyph costs at
// most 9 h x h bytes at height h while it is rendered and 3 h x h kept, whatever size the font
// gives its outlines.
struct GlyphBox {
  FT_Pos x_min, y_min, x_max, y_max;
};

GlyphBox KeptBox(const Font& font) {
  const FT_Pos h = font.height, baseline = font.baseline;
  return GlyphBox{-h, baseline - h, 2 * h, baseline};
}

GlyphBox WholeRenderBox(const Font& font) {
  const FT_Pos h = font.height, baseline = font.baseline;
  return GlyphBox{-h, baseline - 2 * h, 2 * h, baseline + h};
}

// Copies an 8-bit view of a rendered bitmap, whose top-left pixel is at (left, top) from the
// pen position (top upwards), into the glyph, within the kept box.
void KeepBitmap(const Font& font, const FT_Bitmap& bitmap, FT_Pos left, FT_Pos top,
                Glyph& glyph) {
  const GlyphBox keep = KeptBox(font);
  const FT_Pos width = FT_Pos(bitmap.width), rows = FT_Pos(bitmap.rows);
  // Bitmap columns c0..c1 - 1 and rows r0..r1 - 1 lie in the box.
  const FT_Pos c0 = std::max<FT_Pos>(0, keep.x_min - left);
  const FT_Pos c1 = std::min<FT_Pos>(width, keep.x_max - left);
  const FT_Pos r0 = std::max<FT_Pos>(0, top - keep.y_max);
  const FT_Pos r1 = std::min<FT_Pos>(rows, top - keep.y_min);
  glyph.width = std::int32_t(std::max<FT_Pos>(0, c1 - c0));
  glyph.rows = std::int32_t(std::max<FT_Pos>(0, r1 - r0));
  glyph.left = std::int32_t(left + c0);
  glyph.top = std::int32_t(font.baseline - (top - r0));
  glyph.coverage.assign(std::size_t(glyph.width) * std::size_t(glyph.rows), 0);
  for (std::int32_t r = 0; r < glyph.rows; ++r) {
    const unsigned char* row = bitmap.buffer + std::ptrdiff_t(r0 + r) * bitmap.pitch;
    for (std::int32_t i = 0; i < glyph.width; ++i) {
      const FT_Pos c = c0 + i;
      std::uint8_t v = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        v = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        v = bitmap.num_grays == 256 ? row[c]
                                    : std::uint8_t(row[c] * 255 / std::max(1, bitmap.num_grays - 1));
      }
      glyph.coverage[std::size_t(r) * std::size_t(glyph.width) + std::size_t(i)] = v;
    }
  }
}

// Renders the part of an outline that lies in the kept box, into a bitmap of that part's size
// only (FreeType would make one of the whole outline's size first, however large).
bool RenderKeptPart(const Font& font, FT_Outline& outline, const FT_BBox& box, Glyph& glyph) {
  const GlyphBox keep = KeptBox(font);
  const FT_Pos x0 = std::max<FT_Pos>(keep.x_min, box.xMin >> 6);
  const FT_Pos x1 = std::min<FT_Pos>(keep.x_max, (box.xMax + 63) >> 6);
  const FT_Pos y0 = std::max<FT_Pos>(keep.y_min, box.yMin >> 6);
  const FT_Pos y1 = std::min<FT_Pos>(keep.y_max, (box.yMax + 63) >> 6);
  std::vector<unsigned char> pixels;
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  if (x0 < x1 && y0 < y1) {
    pixels.assign(std::size_t(x1 - x0) * std::size_t(y1 - y0), 0);
    bitmap.width = unsigned(x1 - x0);
    bitmap.rows = unsigned(y1 - y0);
    bitmap.pitch = int(x1 - x0);
    bitmap.buffer = pixels.data();
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    // The bitmap's bottom-left corner is the pixel (x0, y0); FreeType clips to the bitmap.
    FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
    if (FT_Outline_Get_Bitmap(Store().library, &outline, &bitmap) != 0) return false;
  }
  KeepBitmap(font, bitmap, x0, y1, glyph);
  return true;
}

// Renders one byte's glyph; false when FreeType cannot (the glyph then stays empty, perhaps
// with its advance). An outline that reaches outside the kept box is rendered within it only.
bool RenderGlyph(Font& font, std::uint8_t byte, Glyph& glyph) {
  FT_Face face = font.Active();
  FT_UInt index = FT_Get_Char_Index(face, FT_ULong(kCodePage437[byte]));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  glyph.advance = std::int32_t((slot->advance.x + 32) >> 6);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const GlyphBox whole = WholeRenderBox(font);
    if (box.xMin < whole.x_min * 64 || box.xMax > whole.x_max * 64 ||
        box.yMin < whole.y_min * 64 || box.yMax > whole.y_max * 64) {
      return RenderKeptPart(font, slot->outline, box, glyph);
    }
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    return false;
  }
  KeepBitmap(font, slot->bitmap, slot->bitmap_left, slot->bitmap_top, glyph);
  return true;
}

Glyph& GlyphOf(Font& font, std::uint8_t byte) {
  std::unique_ptr<Glyph>& slot = font.glyphs[byte];
  if (!slot) {
    slot = std::make_unique<Glyph>();
    RenderGlyph(font, byte, *slot);
  }
  return *slot;
}

// Whether each printable ASCII character other than the blank that the sized face maps loads
// with a shape of its own (outline points or bitmap pixels).
bool GlyphsHaveShapes(FT_Face face) {
  for (std::uint8_t byte = 33; byte < 127; ++byte) {
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(kCodePage437[byte]));
    if (index == 0) continue;  // not in the font: drawn as its missing-glyph shape
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points <= 0) return false;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP &&
        (slot->bitmap.width == 0 || slot->bitmap.rows == 0)) {
      return false;
    }
  }
  return true;
}

// Whether the face's character map gives each letter A to Z and a to z (and so "W", whose
// advance sizes a cell) a glyph of its own. A font made for another script maps them to none,
// and every letter would be drawn as its missing-glyph shape.
bool MapsLetters(FT_Face face) {
  for (char first : {'A', 'a'}) {
    for (char letter = first; letter < first + 26; ++letter) {
      if (FT_Get_Char_Index(face, FT_ULong(letter)) == 0) return false;
    }
  }
  return true;
}

// Whether the sized face can draw text. Its character map must give the letters glyphs. A font
// file cut short can still open: FreeType leaves out the tables that pass the end of the file,
// and every glyph then loads without an error as an empty shape, so all text would be blank.
// So the glyphs must have shapes (looked at once for a scalable face, at its first height, as
// its shapes do not depend on the height), and "W", whose advance sizes a cell, must render.
bool DrawsText(Font& font) {
  FontFace& face = *font.face;
  if (!face.maps_letters) face.maps_letters = MapsLetters(face.face);
  if (!*face.maps_letters) return false;
  const bool scalable = FT_IS_SCALABLE(face.face);
  if (!scalable || !face.shapes_found) {
    if (!GlyphsHaveShapes(font.Active())) return false;
    if (scalable) face.shapes_found = true;
  }
  std::unique_ptr<Glyph>& w = font.glyphs['W'];
  w = std::make_unique<Glyph>();
  return RenderGlyph(font, 'W', *w);
}

// Sizes the face so that its ascender-to-descender span is `height` pixels.
bool SizeFace(Font& font, std::int32_t height) {
  FT_Face face = font.Active();
  if (FT_IS_SCALABLE(face)) {
    const double units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    double span = double(face->ascender) - double(face->descender);
    if (span <= 0) span = units;
    const double em_pixels = height * units / span;
    const FT_F26Dot6 size = FT_F26Dot6(std::lround(em_pixels * 64));
    if (size <= 0 || FT_Set_Char_Size(face, 0, size, 72, 72) != 0) return false;
    double ascender = face->ascender > 0 ? face->ascender : span;
    font.baseline = std::int32_t(std::lround(ascender * em_pixels / units));
  } else {
    if (face->num_fixed_sizes <= 0) return false;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
      if (std::abs(face->available_sizes[i].height - height) <
          std::abs(face->available_sizes[best].height - height)) {
        best = i;
      }
    }
    if (FT_Select_Size(face, best) != 0) return false;
    font.baseline = std::int32_t(face->size->metrics.ascender >> 6);
  }
  return true;
}

bool HasOption(std::string options, const std::string& wanted) {
  for (char& c : options) c = char(std::toupper(static_cast<unsigned char>(c)));
  return options.find(wanted) != std::string::npos;
}

}  // namespace

Font* FindFont(FontHandle handle) {
  FontStore& store = Store();
  if (handle == kBuiltinFont) return &store.builtin;
  if (handle < kFirstLoadedFont) return nullptr;
  const std::size_t index = std::size_t(handle - kFirstLoadedFont);
  return index < store.loaded.size() ? store.loaded[index].get() : nullptr;
}

std::int32_t FontRowHeight(const Font& font) { return font.height; }
std::int32_t FontCellWidth(const Font& font) { return font.cell_width; }

std::int32_t CharAdvance(Font& font, std::uint8_t byte) {
  if (font.builtin || font.monospace) return font.cell_width;
  return GlyphOf(font, byte).advance;
}

std::int32_t TextWidth(Font& font, std::string_view text) {
  if (font.builtin || font.monospace) return std::int32_t(text.size()) * font.cell_width;
  std::int64_t width = 0;
  for (char c : text) {
    EndIfRequested();
    width += GlyphOf(font, static_cast<std::uint8_t>(c)).advance;
  }
  return std::int32_t(std::min<std::int64_t>(width, INT32_MAX));
}

std::int32_t DrawChar(Image& image, Font& font, std::int32_t x, std::int32_t y, std::uint8_t byte,
                      ArgbColor foreground, ArgbColor background, bool fill) {
  if (font.builtin) {
    const std::uint8_t* rows = kBuiltinGlyphs[byte];
    // Fully outside: nothing to draw.
    if (x >= image.width || y >= image.height || x + kBuiltinGlyphWidth <= 0 ||
        y + kBuiltinGlyphHeight <= 0) {
      return kBuiltinGlyphWidth;
    }
    for (std::int32_t r = 0; r < kBuiltinGlyphHeight; ++r) {
      for (std::int32_t c = 0; c < kBuiltinGlyphWidth; ++c) {
        if (rows[r] & (0x80 >> c)) {
          Plot(image, x + c, y + r, foreground);
        } else if (fill) {
          Plot(image, x + c, y + r, background);
        }
      }
    }
    Touched(image, x, y, x + kBuiltinGlyphWidth - 1, y + kBuiltinGlyphHeight - 1);
    return kBuiltinGlyphWidth;
  }
  const Glyph& glyph = GlyphOf(font, byte);
  const std::int32_t advance = font.monospace ? font.cell_width : glyph.advance;
  if (fill) {
    FillRect(image, x, y, x + advance - 1, y + font.height - 1, background, image.blending);
    Touched(image, x, y, x + advance - 1, y + font.height - 1);
  }
  // A fixed-width cell centres its glyph.
  const std::int32_t pen = x + (font.monospace ? (font.cell_width - glyph.advance) / 2 : 0);
  const std::uint32_t alpha = foreground >> 24;
  const ArgbColor rgb = foreground & 0x00FFFFFFu;
  // Glyph pixels stay inside the cell's rows.
  const std::int32_t r0 = std::max({0, -glyph.top, -(y + glyph.top)});
  const std::int32_t r1 =
      std::min({glyph.rows, font.height - glyph.top, image.height - (y + glyph.top)});
  const std::int32_t c0 = std::max(0, -(pen + glyph.left));
  const std::int32_t c1 = std::min(glyph.width, image.width - (pen + glyph.left));
  for (std::int32_t r = r0; r < r1; ++r) {
    const std::uint8_t* cov = glyph.coverage.data() + std::size_t(r) * std::size_t(glyph.width);
    ArgbColor* row = image.Row(y + glyph.top + r);
    const std::int32_t left = pen + glyph.left;
    for (std::int32_t c = c0; c < c1; ++c) {
      if (cov[c] == 0) continue;
      const ArgbColor color = (((alpha * cov[c] + 127) / 255) << 24) | rgb;
      ArgbColor& p = row[left + c];
      p = image.blending ? BlendOver(color, p) : color;
    }
  }
  if (r0 < r1 && c0 < c1) {
    const std::int32_t left = pen + glyph.left, top = y + glyph.top;
    Touched(image, left + c0, top + r0, left + c1 - 1, top + r1 - 1);
  }
  return advance;
}

void PrepareSystemFonts() {
  FontStore& store = Store();
  if (store.fontconfig_started) return;
  store.fontconfig_started = FcInit() == FcTrue;
}

void ResetFonts() {
  FontStore& store = Store();
  store.loaded.clear();
  store.faces.clear();
}

}  // namespace graphics

using graphics::Font;

namespace {

// The font a handle names, or raises 258 and gives nullptr.
const Font* FontOrError(FontHandle font) {
  const Font* found = graphics::FindFont(font);
  if (found == nullptr) RaiseError(errors::kInvalidHandle);
  return found;
}

}  // namespace

FontHandle LoadFont(const RuntimeString& file_name, std::int32_t height,
                    const RuntimeString& options) {
  if (height <= 0 || height > graphics::kMaxFontHeight) return kNoFont;
  try {
    std::optional<graphics::FontPath> found = graphics::FindFontFile(file_name);
    if (!found) return kNoFont;
    std::shared_ptr<graphics::FontFace> face = graphics::OpenFace(found->path, found->index);
    if (!face) return kNoFont;
    auto font = std::make_unique<Font>();
    font->face = face;
    if (FT_New_Size(face->face, &font->size) != 0) {
      font->size = nullptr;
      return kNoFont;
    }
    font->height = height;
    if (!graphics::SizeFace(*font, height) || !graphics::DrawsText(*font)) {
      return kNoFont;
    }
    font->monospace = graphics::HasOption(options, "MONOSPACE");
    font->cell_width = std::max(1, graphics::GlyphOf(*font, 'W').advance);
    graphics::FontStore& store = graphics::Store();
    store.loaded.push_back(std::move(font));
    return graphics::kFirstLoadedFont + FontHandle(store.loaded.size() - 1);
  } catch (const std::bad_alloc&) {
    return kNoFont;
  }
}

void SetFont(FontHandle font) {
  if (FontOrError(font) == nullptr) return;
  graphics::Image& image = graphics::Destination();
  image.font = font;
  image.cursor_row = 1;
  image.cursor_x = 0;
}

FontHandle CurrentFont() { return graphics::Destination().font; }

std::int32_t FontHeight(FontHandle font) {
  const Font* found = FontOrError(font);
  return found != nullptr ? found->height : 0;
}

std::int32_t FontCellWidth(FontHandle font) {
  const Font* found = FontOrError(font);
  return found != nullptr ? found->cell_width : 0;
}

std::int32_t FontHeight() { return FontHeight(CurrentFont()); }
std::int32_t FontCellWidth() { return FontCellWidth(CurrentFont()); }

void ResetGraphics() {
  graphics::ResetImages();
  graphics::ResetFonts();
}
