// Text through Pango and cairo: the font contexts, rich text attributes, shrinking, alignment, link lookup and
// the painted raster (shadow, outline, fill or gradient, icons).
#include "engine/render/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <pango/pangocairo.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/cache_key.h"
#include "engine/render/svg.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The leak checker's one list for the program (there can be only one). fontconfig keeps its font lists for the
// life of the process and drops its last pointers to them at exit; D-Bus, which SDL's video opens, keeps a
// connection's buffers the same way. Either would fail every sanitised run that drew text or opened a window.
// OpenSSL keeps per-thread error state that only a thread's clean exit frees; a configuration request still under
// way when the program quits (quitting does not wait for it) leaves it behind.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libcrypto.so\n";
}
#endif
#if __has_feature(thread_sanitizer)
// The race checker's list. Pango readies fontconfig on a thread of its own while the first layouts are made; the
// three libraries order that work with their own locks, which the checker cannot see, being built without it.
// Cairo hands a context (and a pattern) that one painting thread let go to the next that makes one through a pool
// it swaps by atomic instructions of its own, which the checker cannot see either: it takes the second thread's
// first writes for a race with the first's last. GLib's type lock is taken in libgobject and let go through
// libglib, whose calls the first line hides: the checker then takes it as held for good, and a lock taken after it
// (librsvg's, reading a picture) as taken out of order.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libfontconfig.so\ncalled_from_lib:libglib-2.0.so\ncalled_from_lib:libpangoft2-1.0.so\n"
         "race:libcairo.so\ndeadlock:libgobject-2.0.so\n";
}
#endif
#endif

namespace engine {

namespace {
RunLocal<TextLayouts> layouts;
RunLocal<std::string> textLanguage;

// The one size that Pango lays every text out at; a layout's extents are scaled to the size asked for and its
// raster is painted through a cairo scale, where the glyphs are rasterised at their real pixel size. Each new size
// would otherwise be a new font pattern, for which fontconfig sorts the fallback fonts again (several milliseconds
// a script) and FreeType and HarfBuzz make new fonts. Unhinted metrics and unrounded glyph positions keep a layout
// linear in its size, so text wraps and shrinks at one size as it would at any other.
constexpr float kLayoutSize = 100;

using IconDoc = std::shared_ptr<const SvgDocument>;

void DrawIcon(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer) {
  if (doPath || !attr->data) return;  // outlines and shadows of icons come from the icon's own art
  const auto& doc = *static_cast<const IconDoc*>(attr->data);
  double x = 0, y = 0;
  cairo_get_current_point(cr, &x, &y);
  const PangoRectangle& r = attr->logical_rect;
  doc->Paint(cr, {float(x) + float(r.x) / PANGO_SCALE, float(y) + float(r.y) / PANGO_SCALE},
             {float(r.width) / PANGO_SCALE, float(r.height) / PANGO_SCALE});
}

gpointer CopyIcon(gconstpointer data) { return new IconDoc(*static_cast<const IconDoc*>(data)); }
void FreeIcon(gpointer data) { delete static_cast<IconDoc*>(data); }

// A rectangle of a layout made at kLayoutSize, `k` units a layout unit.
Rect FromPango(const PangoRectangle& r, float k, Vec2 origin) {
  const float s = k / PANGO_SCALE;
  return {{float(r.x) * s + origin.x, float(r.y) * s + origin.y},
          {float(r.x + r.width) * s + origin.x, float(r.y + r.height) * s + origin.y}};
}

Rect Union(const Rect& a, const Rect& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

uint16_t Channel16(float v) { return uint16_t(std::lround(Clamp01(v) * 65535.f)); }

// Faces of colour fonts opened anew for the painting threads. Pango's fonts share one FreeType face a font file,
// which cairo locks while it decodes and scales a glyph's picture, so that painters on several threads would
// wait for each other; a face leased here serves one painter at a time and is kept for the next.
class ColourFaces {
 public:
  ColourFaces() = default;
  ColourFaces(const ColourFaces&) = delete;
  ColourFaces& operator=(const ColourFaces&) = delete;
  ~ColourFaces() {
    for (auto& [font, faces] : free_)
      for (cairo_font_face_t* face : faces) cairo_font_face_destroy(face);
  }

  // A face of `file`'s face `index`, or none when it cannot be opened; handed back with Return.
  cairo_font_face_t* Lease(const std::string& file, int index) {
    {
      std::lock_guard lock(mutex_);
      auto& faces = free_[{file, index}];
      if (!faces.empty()) {
        cairo_font_face_t* face = faces.back();
        faces.pop_back();
        return face;
      }
    }
    return Open(file, index);
  }
  void Return(const std::string& file, int index, cairo_font_face_t* face) {
    std::lock_guard lock(mutex_);
    free_[{file, index}].push_back(face);
  }

 private:
  // A FreeType library of its own for each face, freed with the face when cairo lets it go.
  struct Owned {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Owned() {
      if (face) FT_Done_Face(face);
      if (library) FT_Done_FreeType(library);
    }
  };
  static cairo_font_face_t* Open(const std::string& file, int index) {
    static const cairo_user_data_key_t kOwned{};
    auto owned = std::make_unique<Owned>();
    if (FT_Init_FreeType(&owned->library) != 0) return nullptr;
    if (FT_New_Face(owned->library, file.c_str(), index, &owned->face) != 0) return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(owned->face, 0);
    Owned* raw = owned.release();  // from here on cairo frees it with the face, once the face holds it
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &kOwned, raw, [](void* o) { delete static_cast<Owned*>(o); }) !=
            CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(face);
      delete raw;
      return nullptr;
    }
    return face;
  }

  std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::vector<cairo_font_face_t*>> free_;
};

}  // namespace

// A layout's glyphs in runs of one font each, at the layout's own size, in Pango units from the layout's origin;
// drawn with Pango's renderer's arithmetic, so that they land on the same pixels as Pango would put them.
struct TextLayout::Glyphs {
  struct Glyph {
    PangoGlyph glyph;
    int x, y;  // from the run's start: its place along the run plus its offsets
  };
  struct Run {
    std::string file;
    int index = 0;
    cairo_matrix_t fontMatrix{};
    std::shared_ptr<cairo_font_options_t> options;
    int x = 0, baseline = 0;
    std::vector<Glyph> glyphs;
  };
  std::vector<Run> runs;
  std::shared_ptr<ColourFaces> faces;

  // Shows (or adds to the path, `path`) every run from the current point with leased faces; false when a face
  // cannot be had.
  bool Draw(cairo_t* cr, bool path) const {
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    std::vector<cairo_glyph_t> placed;
    for (const Run& run : runs) {
      cairo_font_face_t* face = faces->Lease(run.file, run.index);
      if (!face) return false;
      const double baseX = x0 + double(run.x) / PANGO_SCALE, baseY = y0 + double(run.baseline) / PANGO_SCALE;
      placed.clear();
      for (const Glyph& g : run.glyphs)
        placed.push_back(
            {g.glyph, baseX + double(g.x) / PANGO_SCALE, g.y == 0 ? baseY : baseY + double(g.y) / PANGO_SCALE});
      cairo_set_font_face(cr, face);
      cairo_set_font_matrix(cr, &run.fontMatrix);
      cairo_set_font_options(cr, run.options.get());
      if (path)
        cairo_glyph_path(cr, placed.data(), int(placed.size()));
      else
        cairo_show_glyphs(cr, placed.data(), int(placed.size()));
      cairo_set_font_face(cr, nullptr);  // the face goes back unused by this context
      faces->Return(run.file, run.index, face);
    }
    return true;
  }
};

namespace {

// The glyphs of `layout` when every one comes from a colour font that a file holds, with nothing that only
// Pango's renderer draws (shifted runs, missing glyphs, shapes): else none.
std::shared_ptr<const TextLayout::Glyphs> ColourGlyphs(PangoLayout* layout, std::shared_ptr<ColourFaces> faces) {
  auto out = std::make_shared<TextLayout::Glyphs>();
  out->faces = std::move(faces);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  bool ok = true;
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(iter);
    int x = logical.x;
    for (GSList* l = line->runs; l && ok; l = l->next) {
      const auto* run = static_cast<const PangoGlyphItem*>(l->data);
      if (run->y_offset != 0 || run->start_x_offset != 0 || run->end_x_offset != 0 || !run->item->analysis.font ||
          !PANGO_IS_CAIRO_FONT(run->item->analysis.font)) {
        ok = false;
        break;
      }
      cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
      if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS ||
          cairo_scaled_font_get_type(font) != CAIRO_FONT_TYPE_FT) {
        ok = false;
        break;
      }
      TextLayout::Glyphs::Run r;
      if (FT_Face face = cairo_ft_scaled_font_lock_face(font)) {
        ok = FT_HAS_COLOR(face) && face->stream && face->stream->pathname.pointer;
        if (ok) {
          r.file = static_cast<const char*>(face->stream->pathname.pointer);
          r.index = int(face->face_index);
        }
        cairo_ft_scaled_font_unlock_face(font);
      } else {
        ok = false;
      }
      if (!ok) break;
      cairo_scaled_font_get_font_matrix(font, &r.fontMatrix);
      r.options = std::shared_ptr<cairo_font_options_t>(cairo_font_options_create(), cairo_font_options_destroy);
      cairo_scaled_font_get_font_options(font, r.options.get());
      const PangoGlyphString* glyphs = run->glyphs;
      r.x = x;
      r.baseline = baseline;
      int at = 0;
      for (int g = 0; g < glyphs->num_glyphs; ++g) {
        const PangoGlyphInfo& info = glyphs->glyphs[g];
        if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
          ok = false;
          break;
        }
        if (info.glyph != PANGO_GLYPH_EMPTY)
          r.glyphs.push_back({info.glyph, at + info.geometry.x_offset, info.geometry.y_offset});
        at += info.geometry.width;
      }
      x += at;
      out->runs.push_back(std::move(r));
    }
  } while (ok && pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return ok && !out->runs.empty() ? out : nullptr;
}

}  // namespace

struct TextLayouts::Context {
  PangoContext* ltr = nullptr;
  PangoContext* rtl = nullptr;
  std::set<std::string> warned;  // texts already reported for missing glyphs
  std::shared_ptr<ColourFaces> faces = std::make_shared<ColourFaces>();
  std::map<std::string, int> lineHeights;  // by family: the height of a line of its own face at kLayoutSize

  // The ascent and descent of `family`'s own face at kLayoutSize, in Pango units.
  int LineHeight(const std::string& family) {
    if (auto it = lineHeights.find(family); it != lineHeights.end()) return it->second;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, PangoWeight(kExtraBold));
    pango_font_description_set_absolute_size(desc, double(kLayoutSize) * PANGO_SCALE);
    PangoFontMetrics* metrics = pango_context_get_metrics(ltr, desc, nullptr);
    const int height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    pango_font_description_free(desc);
    return lineHeights[family] = height;
  }

  Context() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics: a layout in units is the same at any scale, so it can be made once and painted at any size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    for (PangoContext** c : {&ltr, &rtl}) {
      *c = pango_font_map_create_context(map);
      pango_cairo_context_set_font_options(*c, options);
      pango_context_set_round_glyph_positions(*c, false);
      pango_cairo_context_set_shape_renderer(*c, DrawIcon, nullptr, nullptr);
    }
    pango_context_set_base_dir(ltr, PANGO_DIRECTION_LTR);
    pango_context_set_base_dir(rtl, PANGO_DIRECTION_RTL);
    cairo_font_options_destroy(options);
  }
  ~Context() {
    g_object_unref(ltr);
    g_object_unref(rtl);
  }
};

bool IsRightToLeft(std::string_view tag) {
  const std::string_view language = tag.substr(0, tag.find_first_of("-_"));
  return language == "ar" || language == "fa" || language == "he" || language == "ur";
}

void SetTextLanguage(std::string tag) { *textLanguage = std::move(tag); }
const std::string& TextLanguage() { return *textLanguage; }

TextLayouts& TextLayouts::Instance() { return *layouts; }
bool TextLayouts::Exists() { return layouts.Exists(); }
TextLayouts::TextLayouts() : context_(std::make_unique<Context>()) {}
TextLayouts::~TextLayouts() {
  layouts_.clear();  // layouts hold the contexts
}

void TextLayouts::Trim(uint64_t frame) {
  constexpr uint64_t kMaxAge = 600;
  std::erase_if(layouts_, [frame](const auto& e) { return frame - e.second.lastUsed >= kMaxAge; });
}

struct TextLayout::Pango {
  PangoLayout* layout = nullptr;
  ~Pango() {
    if (layout) g_object_unref(layout);
  }
};

size_t TextLayouts::FontCount() const {
  std::set<const PangoFont*> fonts;
  for (const auto& [key, entry] : layouts_) {
    PangoLayoutIter* iter = pango_layout_get_iter(entry.layout->pango_->layout);
    do {
      if (const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter)) fonts.insert(run->item->analysis.font);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
  }
  return fonts.size();
}

TextLayout::~TextLayout() = default;

namespace {
// The language's own subtag ("zh" of "zh-TW").
std::string_view PrimaryLanguage(std::string_view tag) { return tag.substr(0, tag.find_first_of("-_")); }

// Chinese written in traditional characters: Taiwan, Hong Kong and Macau, or the script named.
bool IsTraditionalChinese(std::string_view tag) {
  if (PrimaryLanguage(tag) != "zh") return false;
  for (std::string_view part : {"Hant", "TW", "HK", "MO", "hant", "tw", "hk", "mo"})
    if (tag.find(part) != std::string_view::npos) return true;
  return false;
}

// The face of the CJK family whose Han characters and punctuation are those of the language's writing.
std::string_view CjkFamily(std::string_view tag) {
  const std::string_view language = PrimaryLanguage(tag);
  if (language == "zh") return IsTraditionalChinese(tag) ? "Noto Sans CJK TC" : "Noto Sans CJK SC";
  if (language == "ko") return "Noto Sans CJK KR";
  return "Noto Sans CJK JP";
}

// The families a text of `family` in `language` is set in, first to last: after the chosen family, where glyphs
// it lacks come from; fontconfig supplies the rest (Thai, Devanagari...). Colour emoji need no name: Pango sends
// emoji runs to the colour font by itself, and naming it here would make it draw digits. The default face is a
// Japanese design that covers the common Han characters: Chinese text with Han characters takes the Chinese face
// first, so that none of its characters has Japanese shapes or falls back to a face of another weight; figures
// alone keep the default face.
std::string Families(const std::string& family, std::string_view language, std::string_view text) {
  const std::string cjk(CjkFamily(language));
  const std::string rest = ",Noto Sans,Noto Sans Arabic," + cjk;
  const auto han = [text] {
    for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p))
      if (g_unichar_get_script(g_utf8_get_char(p)) == G_UNICODE_SCRIPT_HAN) return true;
    return false;
  };
  if (PrimaryLanguage(language) == "zh" && family == kDefaultFontFamily && han()) return cjk + "," + family + rest;
  return family + rest;
}

enum class Letter { Other, Space, Han, Hiragana, Katakana, Hangul };

Letter LetterOf(gunichar c) {
  // The prolonged sound mark is common to both kana; it lengthens a katakana word's vowel far more often.
  if (c == 0x30FC || c == 0xFF70) return Letter::Katakana;
  if (g_unichar_isspace(c)) return Letter::Space;
  switch (g_unichar_get_script(c)) {
    case G_UNICODE_SCRIPT_HAN: return Letter::Han;
    case G_UNICODE_SCRIPT_HIRAGANA: return Letter::Hiragana;
    case G_UNICODE_SCRIPT_KATAKANA: return Letter::Katakana;
    case G_UNICODE_SCRIPT_HANGUL: return Letter::Hangul;
    default: return Letter::Other;
  }
}

bool IsPolitePrefix(gunichar c) { return c == 0x304A || c == 0x3054; }  // お, ご

// Thai words that the line breaker's dictionary splits into shorter words of their own ("เติบ" and "โต") although
// they read as one; a line may not end inside them.
constexpr std::string_view kThaiWords[] = {
    "เติบโต",    "ความคืบหน้า", "ข้อเสนอ",   "ล่าสุด",  "ร้านค้า", "ความคิดเห็น", "ตั้งค่า",        "กอนโดลา",
    "แลนด์มาร์ก", "พระราชวัง",  "เหรียญตรา", "ขณะนี้",  "ตอนนี้",  "วันนี้",       "ส่วนตัว",       "เชื่อมต่อ",
    "ปลดล็อก",   "แผ่นภาพ",    "จับคู่",      "หักมุม",  "ตัวช่วย", "ตัวเลือก",    "นับถอยหลัง",    "กู้คืน",
    "ครั้งเดียว",  "เป้าหมาย",   "ยอดเขา",   "ท่าเรือ", "มินิเกม", "ไอคิว",      "ความเป็นส่วนตัว"};

// The longest quote, its opening bracket and letters, that a line keeps whole.
constexpr glong kShortQuote = 9;

// Calls `word` with [begin, end) in bytes of each word of two or more Han characters in the Chinese `text`, as the
// dictionary of the language's words tells them apart (挑戰, 獎章); nothing where it has none.
template <class Word>
void ForChineseWords(std::string_view text, std::string_view language, const Word& word) {
  thread_local std::map<bool, std::unique_ptr<icu::BreakIterator>> words;
  const bool traditional = IsTraditionalChinese(language);
  auto& breaker = words[traditional];
  if (!breaker) {
    UErrorCode error = U_ZERO_ERROR;
    breaker.reset(icu::BreakIterator::createWordInstance(icu::Locale(traditional ? "zh_Hant" : "zh"), error));
    if (U_FAILURE(error)) breaker.reset();
    if (!breaker) return;
  }
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  // The byte at which each UTF-16 unit's character starts, and the end.
  std::vector<size_t> bytes;
  bytes.reserve(size_t(units.length()) + 1);
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    bytes.push_back(size_t(p - text.data()));
    if (g_utf8_get_char(p) > 0xFFFF) bytes.push_back(size_t(p - text.data()));
  }
  if (bytes.size() != size_t(units.length())) return;
  bytes.push_back(text.size());
  breaker->setText(units);
  int32_t begin = breaker->first();
  for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE; begin = end, end = breaker->next()) {
    bool han = end - begin >= 2;
    for (const char* p = text.data() + bytes[size_t(begin)]; han && p < text.data() + bytes[size_t(end)];
         p = g_utf8_next_char(p))
      han = LetterOf(g_utf8_get_char(p)) == Letter::Han;
    if (han) word(bytes[size_t(begin)], bytes[size_t(end)]);
  }
}

// Ranges of `text` in which a line may not break, although the line-breaking rules allow it, each handed to
// `add` as [begin, end) in bytes; answers whether there were any.
// - Everywhere: a word written in katakana (キッチンタイル), which would be cut as readily as not between any two
//   kana, is kept whole as a word of the scripts that space their words is.
// - Japanese sets no spaces: a phrase is a word in kanji or katakana with the kana that inflect it or follow it
//   as a particle (入ります, 図鑑に, 制限なし), and lines break between phrases. Kana that follow no such word
//   keep their breaks: without a dictionary their words cannot be told apart. A polite prefix (お, ご) goes with
//   the word in kanji that it comes before.
// - Korean spaces its words but the rules break between any two syllables: it breaks only at its spaces.
// - Thai: the words of kThaiWords.
// - Chinese: its words of more than one character (ForChineseWords).
// - Everywhere: a count and its mark ("Shuffle x 1", "Монеты x 50") go with the word before them, so that a count
//   never stands alone on a line.
// - Everywhere: a short quote in corner brackets (点击「同意」), a name of a button or a screen, with its brackets.
// - Russian and Ukrainian: a word of one letter (the prepositions and conjunctions "с", "в", "и", "з") goes with the
//   word after it, as their typography has it: a line never ends on one.
template <class Add>
bool KeepWordsWhole(std::string_view text, std::string_view language, const Add& add) {
  const std::string_view primary = PrimaryLanguage(language);
  bool kept = false;
  const auto keep = [&](size_t begin, size_t end, int letters) {
    if (letters < 2) return;
    add(pango_attr_allow_breaks_new(FALSE), begin, end);
    kept = true;
  };
  // A run of letters that go together, its start and the kind of its first letter and of its latest.
  size_t begin = 0;
  int letters = 0;
  Letter head = Letter::Other, last = Letter::Other;
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const auto at = size_t(p - text.data());
    Letter letter = LetterOf(g_utf8_get_char(p));
    bool joins = false;
    // The polite prefix before a word in kanji begins its phrase (お読み, ご利用).
    if (primary == "ja" && IsPolitePrefix(g_utf8_get_char(p)) && g_utf8_next_char(p) < text.data() + text.size() &&
        LetterOf(g_utf8_get_char(g_utf8_next_char(p))) == Letter::Han)
      letter = Letter::Han;
    if (primary == "ko") {
      joins = letter != Letter::Space && last != Letter::Space && letters > 0;
    } else if (primary == "ja") {
      // A phrase goes on with more letters of its word, then with kana.
      const bool word = head == Letter::Han || head == Letter::Katakana;
      joins = letters > 0 && word &&
              ((letter == head && last == head) ||
               (letter == Letter::Hiragana && (last == head || last == Letter::Hiragana)));
    } else {
      joins = letters > 0 && letter == Letter::Katakana && last == Letter::Katakana;
    }
    if (joins) {
      ++letters;
    } else {
      keep(begin, at, letters);
      begin = at;
      letters = 1;
      head = letter;
    }
    last = letter;
  }
  keep(begin, text.size(), letters);
  for (const auto& [open, close] : {std::pair{"「", "」"}, std::pair{"『", "』"}}) {
    for (size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at + 1)) {
      const size_t end = text.find(close, at);
      if (end == std::string_view::npos) break;
      const std::string_view inside = text.substr(at, end - at);
      if (g_utf8_strlen(inside.data(), glong(inside.size())) <= kShortQuote)
        keep(at, end + std::string_view(close).size(), 2);
    }
  }
  if (primary == "zh") ForChineseWords(text, language, [&](size_t begin, size_t end) { keep(begin, end, 2); });
  // A space, the mark, a space or none and the figures: a break is then neither before the mark nor after it.
  for (size_t at = 0; (at = text.find_first_of("xX\xC3", at)) != std::string_view::npos; ++at) {
    const std::string_view rest = text.substr(at);
    const size_t mark = rest.starts_with("\u00D7") ? 2 : rest[0] == '\xC3' ? 0 : 1;
    if (mark == 0 || at == 0) continue;
    size_t space = at - 1;
    if (text[space] != ' ') {
      if (space == 0 || text.substr(space - 1, 2) != "\u00A0") continue;
      --space;
    }
    size_t end = at + mark;
    if (text.substr(end).starts_with(" "))
      end += 1;
    else if (text.substr(end).starts_with("\u00A0"))
      end += 2;
    const size_t figures = end;
    while (end < text.size() && g_ascii_isdigit(text[end])) ++end;
    if (end > figures) keep(space, end, 2);
  }
  if (primary == "ru" || primary == "uk") {
    const char* const end = text.data() + text.size();
    const auto letter = [](const char* p) { return g_unichar_isalpha(g_utf8_get_char(p)) != 0; };
    for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
      const char* after = g_utf8_next_char(p);
      const bool alone = letter(p) && (p == text.data() || !letter(g_utf8_find_prev_char(text.data(), p))) &&
                         after < end && *after == ' ';
      if (!alone) continue;
      const char* next = after + 1;
      while (next < end && *next != ' ') next = g_utf8_next_char(next);
      if (next > after + 1) keep(size_t(p - text.data()), size_t(next - text.data()), 2);
    }
  }
  if (primary == "th") {
    for (std::string_view word : kThaiWords)
      for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size()))
        keep(at, at + word.size(), 2);
  }
  return kept;
}

// A number with its sign ("+90", "-5", "+50%", "×2") in a text read from the right is set apart from the words about it
// (between U+2066 and U+2069, which draw nothing), so that it reads as one figure, the sign before the digits,
// rather than the sign taking the line's direction and standing on the digits' far side. The ranges of the rich
// text move with the marks.
void KeepSignsWithTheirNumbers(RichText& rich) {
  static constexpr std::string_view kOpen = "\xE2\x81\xA6", kClose = "\xE2\x81\xA9";
  std::string& text = rich.plain;
  const auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  const auto insert = [&](size_t at, std::string_view mark) {
    text.insert(at, mark);
    for (auto& span : rich.spans) {
      if (span.begin >= at) span.begin += mark.size();
      if (span.end > at) span.end += mark.size();
    }
    for (auto& icon : rich.icons)
      if (icon.at >= at) icon.at += mark.size();
  };
  static constexpr std::string_view kMinus = "\xE2\x88\x92", kTimes = "\xC3\x97";  // U+2212, U+00D7
  for (size_t i = 0; i < text.size(); ++i) {
    size_t sign = text[i] == '+' || text[i] == '-' ? 1 : 0;
    for (std::string_view other : {kMinus, kTimes})
      if (text.compare(i, other.size(), other) == 0) sign = other.size();
    if (sign == 0) continue;
    if (!digit(i + sign)) continue;
    // Not a dash between two figures or inside a word ("10-20", "A-1").
    if (i > 0 && (g_unichar_isalnum(g_utf8_get_char(g_utf8_find_prev_char(text.c_str(), text.c_str() + i))))) continue;
    size_t end = i + sign;
    while (digit(end) || ((text[end] == '.' || text[end] == ',' || text[end] == ':') && digit(end + 1))) ++end;
    if (end < text.size() && text[end] == '%') ++end;
    insert(end, kClose);
    insert(i, kOpen);
    i = end + kOpen.size() + kClose.size() - 1;
  }
}

// Calls `run` with [begin, end) in bytes of each run of Arabic letters and their marks in `text`.
template <class Run>
void ForArabicRuns(std::string_view text, const Run& run) {
  std::optional<size_t> begin;
  size_t end = 0;
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const GUnicodeScript script = g_unichar_get_script(g_utf8_get_char(p));
    const auto at = size_t(p - text.data());
    if (script == G_UNICODE_SCRIPT_ARABIC || (begin && script == G_UNICODE_SCRIPT_INHERITED)) {
      if (!begin) begin = at;
      end = size_t(g_utf8_next_char(p) - text.data());
    } else if (begin) {
      run(*begin, end);
      begin.reset();
    }
  }
  if (begin) run(*begin, end);
}

// Sets up `layout` for text of `size` units in `box`, at kLayoutSize: the wrapping width is the box's in layout
// units. `keepWords` keeps the words of KeepWordsWhole whole; the answer tells whether a line can then stand out
// of the box.
bool ApplyStyle(PangoLayout* layout, const RichText& rich, const std::vector<IconDoc>& icons, const TextStyle& style,
                float size, Vec2 box, bool keepWords, int arabicLine) {
  const float toLayout = size > 0 ? kLayoutSize / size : 0;
  PangoFontDescription* desc = pango_font_description_new();
  const std::string families = Families(style.family, style.language, rich.plain);
  pango_font_description_set_family(desc, families.c_str());
  pango_font_description_set_weight(desc, PangoWeight(std::clamp(style.weight, 100, 1000)));
  pango_font_description_set_absolute_size(desc, double(size > 0 ? kLayoutSize : 0) * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);

  PangoAttrList* attrs = pango_attr_list_new();
  const auto add = [attrs](PangoAttribute* a, size_t begin, size_t end) {
    a->start_index = guint(begin);
    a->end_index = guint(end);
    pango_attr_list_insert(attrs, a);
  };
  for (const RichText::Span& span : rich.spans) {
    if (span.kind == RichText::Kind::Bold) {
      add(pango_attr_weight_new(style.weight < 700 ? PANGO_WEIGHT_BOLD : PangoWeight(kBlack)), span.begin, span.end);
    } else if (span.kind == RichText::Kind::Color) {
      add(pango_attr_foreground_new(Channel16(span.color.r), Channel16(span.color.g), Channel16(span.color.b)),
          span.begin, span.end);
      add(pango_attr_foreground_alpha_new(Channel16(span.color.a)), span.begin, span.end);
    } else if (span.kind == RichText::Kind::Link) {
      // A link reads as one: underlined, in the label's own colours.
      add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), span.begin, span.end);
    }
  }
  for (size_t i = 0; i < rich.icons.size(); ++i) {
    const auto& icon = icons[i];
    PangoRectangle r{0, 0, 0, 0};
    if (icon) {
      // One em tall, sitting a little below the baseline like a capital with a descender.
      const Vec2 native = icon->NativeSize();
      const float h = size > 0 ? kLayoutSize : 0, w = h * native.x / native.y;
      r = {0, int(std::lround(-0.85f * h * PANGO_SCALE)), int(std::lround(w * PANGO_SCALE)),
           int(std::lround(h * PANGO_SCALE))};
    }
    PangoAttribute* a = icon ? pango_attr_shape_new_with_data(&r, &r, new IconDoc(icon), CopyIcon, FreeIcon)
                             : pango_attr_shape_new(&r, &r);
    add(a, rich.icons[i].at, rich.icons[i].at + kIconStandIn.size());
  }
  if (arabicLine > 0)
    ForArabicRuns(rich.plain,
                  [&](size_t begin, size_t end) { add(pango_attr_line_height_new_absolute(arabicLine), begin, end); });
  if (!style.language.empty())
    add(pango_attr_language_new(pango_language_from_string(style.language.c_str())), 0, rich.plain.size());
  const bool kept = keepWords && style.wrap && KeepWordsWhole(rich.plain, style.language, add);
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);

  const double width = std::min(double(std::max(1.f, box.x)) * toLayout, 1e6);
  pango_layout_set_width(layout, style.wrap && size > 0 ? int(std::lround(width * PANGO_SCALE)) : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout, style.align == HAlign::Left    ? PANGO_ALIGN_LEFT
                                     : style.align == HAlign::Right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_CENTER);
  pango_layout_set_line_spacing(layout, style.lineSpacing == 1 ? 0.f : std::max(0.1f, style.lineSpacing));
  return kept;
}

// True when a line of `layout` starts inside a word, where only breaking it by characters could put the line.
bool BreaksAWord(PangoLayout* layout) {
  int count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
  const char* text = pango_layout_get_text(layout);
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(l->data);
    if (line->start_index == 0) continue;
    const glong at = g_utf8_pointer_to_offset(text, text + line->start_index);
    if (at < count && !attrs[at].is_line_break) return true;
  }
  return false;
}

Rect LogicalExtent(PangoLayout* layout, float k) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  return FromPango(logical, k, {});
}
}  // namespace

std::shared_ptr<const TextLayout> TextLayout::Make(std::string_view markup, const TextStyle& requested, Vec2 box) {
  auto& cache = TextLayouts::Instance();
  // Sizes reach Pango as integers: anything not finite or absurd is brought into range first.
  const auto tame = [](float v, float most) { return std::isfinite(v) ? std::clamp(v, 0.f, most) : 0.f; };
  box = {tame(box.x, 1e6f), tame(box.y, 1e6f)};
  TextStyle style = requested;
  style.size = tame(style.size, 4096);
  style.minSize = tame(style.minSize, 4096);
  style.lineSpacing = tame(style.lineSpacing, 100);
  if (style.language.empty()) style.language = TextLanguage();
  if (style.shrinkToFit && !style.wrap && style.wrapBelow > 0) {
    style.wrapBelow = 0;
    auto line = Make(markup, style, box);
    const bool across = line->Size().x <= box.x + 0.01f;  // else it sticks out even at its smallest
    if (across && line->FontSize() >= style.size * requested.wrapBelow) return line;
    style.wrap = true;
    auto lines = Make(markup, style, box);
    if (!across && lines->Size().x <= box.x + 0.01f) return lines;
    return lines->FontSize() > line->FontSize() ? lines : line;
  }
  const uint64_t frame = Application::Current().Time().frameCount;
  CacheKey made("", markup.size() + style.family.size() + style.language.size() + 120);
  made.Text(markup).Text(style.family).Text(style.language);
  for (float v : {float(style.weight), style.size, float(style.align), float(style.valign), float(style.wrap),
                  float(style.direction), float(style.shrinkToFit), style.minSize, style.lineSpacing, box.x, box.y})
    made.Num(v);
  std::string key = std::move(made).Key();
  if (auto it = cache.layouts_.find(key); it != cache.layouts_.end()) {
    it->second.lastUsed = frame;
    return it->second.layout;
  }

  auto out = std::shared_ptr<TextLayout>(new TextLayout());
  out->key_ = key;
  out->rich_ = ParseRichText(markup);
  const std::string& plain = out->rich_.plain;
  bool rtl = style.direction == TextDirection::RightToLeft;
  if (style.direction == TextDirection::Auto) {
    // Deprecated for FriBidi, which is what it calls; still the one call that answers this.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    rtl = pango_find_base_dir(plain.c_str(), int(plain.size())) == PANGO_DIRECTION_RTL;
#pragma clang diagnostic pop
  }
  if (rtl) KeepSignsWithTheirNumbers(out->rich_);
  out->rtl_ = rtl;
  out->pango_ = std::make_unique<Pango>();
  PangoLayout* layout = pango_layout_new(rtl ? cache.context_->rtl : cache.context_->ltr);
  out->pango_->layout = layout;
  // The direction is fixed here so that Left and Right mean the screen's left and right in every language.
  pango_layout_set_auto_dir(layout, false);
  pango_layout_set_text(layout, plain.c_str(), int(plain.size()));

  // The Arabic face leaves room for stacked marks far above and below its letters: its lines are half again as
  // tall as those of the other faces, and text that shrinks to fit a box would be drawn at two thirds of the size
  // of any other language's. Its runs take the line height of the label's own face; their marks still paint.
  int arabicLine = 0;
  ForArabicRuns(plain, [&](size_t, size_t) { arabicLine = cache.context_->LineHeight(style.family); });

  std::vector<IconDoc> icons;
  for (const auto& icon : out->rich_.icons) icons.push_back(Art::Instance().Find(icon.address));

  // A size fits when the text is inside the box, and, wrapped, breaks its lines only where words allow: a word cut
  // in two ("Spielanleitun-g") fits no better than one that sticks out.
  // The size the layout was last set up at: setting it up again, even at the same size, makes Pango lay it out anew.
  // A wrapped line is wider than the box only where a kept word left Pango no break.
  std::optional<float> applied;
  bool kept = false;
  const auto apply = [&](float size, bool keepWords = true) {
    kept = ApplyStyle(layout, out->rich_, icons, style, size, box, keepWords, arabicLine);
    applied = size;
  };
  const float slack = 0.01f;
  const auto fits = [&](float size) {
    apply(size);
    const Rect r = LogicalExtent(layout, size / kLayoutSize);
    if (r.Height() > box.y + slack) return false;
    if (style.wrap) return !(kept && r.Width() > box.x + slack) && !BreaksAWord(layout);
    return r.Width() <= box.x + slack;
  };
  float size = std::max(0.f, style.size);
  if (style.shrinkToFit && !fits(size)) {
    // The largest size that fits, on a grid of quarter units: each size tried is a font that Pango and cairo make
    // and keep, so the sizes of every label that shrinks come from one small set instead of a new few each.
    constexpr float kStep = 0.25f;
    float lo = std::min(std::max(0.f, style.minSize), size), hi = size;
    while (hi - lo > kStep) {
      const float mid = std::max(lo + kStep, std::floor((lo + hi) * 0.5f / kStep) * kStep);
      if (mid >= hi) break;
      (fits(mid) ? lo : hi) = mid;
    }
    size = lo;
  }
  if (applied != size) apply(size);
  // A kept word longer than a line even at this size is cut, as any word is, rather than left sticking out.
  if (kept && LogicalExtent(layout, size / kLayoutSize).Width() > box.x + slack) apply(size, false);
  const float k = size / kLayoutSize;
  // A centred text whose last line is short (a word left over) is wrapped at the narrowest width that keeps its
  // count of lines, so that its lines come out even: a title or a body does not end on one word alone.
  float wrapped = box.x;
  if (style.wrap && style.align == HAlign::Center && size > 0 && plain.find('\n') == std::string::npos) {
    const int count = pango_layout_get_line_count(layout);
    const auto lastShort = [&] {
      PangoRectangle last, all;
      pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, count - 1), nullptr, &last);
      pango_layout_get_extents(layout, nullptr, &all);
      return last.width * 3 < all.width;
    };
    if (count >= 2 && lastShort()) {
      const auto keeps = [&](float width) {
        pango_layout_set_width(layout, int(std::lround(double(width / k) * PANGO_SCALE)));
        return pango_layout_get_line_count(layout) == count && !BreaksAWord(layout) &&
               LogicalExtent(layout, k).Width() <= width + slack;
      };
      float lo = box.x * 0.5f, hi = box.x;
      for (int i = 0; i < 8; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (keeps(mid) ? hi : lo) = mid;
      }
      wrapped = hi;
      keeps(wrapped);
    }
  }
  out->fontSize_ = size;
  out->layoutScale_ = k;

  PangoRectangle inkP, logicalP;
  pango_layout_get_extents(layout, &inkP, &logicalP);
  const Rect logical = FromPango(logicalP, k, {});
  Vec2 origin;
  if (style.wrap) {
    origin.x = (box.x - wrapped) * 0.5f;
  } else {
    if (style.align == HAlign::Left)
      origin.x = -logical.min.x;
    else if (style.align == HAlign::Right)
      origin.x = box.x - logical.max.x;
    else
      origin.x = (box.x - logical.Width()) * 0.5f - logical.min.x;
  }
  if (style.valign == VAlign::Top)
    origin.y = -logical.min.y;
  else if (style.valign == VAlign::Bottom)
    origin.y = box.y - logical.max.y;
  else
    origin.y = (box.y - logical.Height()) * 0.5f - logical.min.y;
  out->origin_ = origin;
  out->logical_ = FromPango(logicalP, k, origin);
  out->ink_ = FromPango(inkP, k, origin);

  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (!run) continue;
    for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
      const PangoGlyph glyph = run->glyphs->glyphs[g].glyph;
      if (glyph == 0 || (glyph & PANGO_GLYPH_UNKNOWN_FLAG)) ++out->missing_;
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  if (out->missing_ > 0 && cache.context_->warned.insert(plain).second)
    LogWarning("text", "no font has {} of the glyphs of \"{}\"", out->missing_, plain);
  if (out->missing_ == 0 && out->rich_.spans.empty() && out->rich_.icons.empty())
    out->glyphs_ = ColourGlyphs(layout, cache.context_->faces);

  cache.layouts_[key] = {out, frame};
  return out;
}

int TextLayout::LineCount() const { return pango_layout_get_line_count(pango_->layout); }

std::vector<std::string> TextLayout::Lines() const {
  std::vector<std::string> lines;
  const char* text = pango_layout_get_text(pango_->layout);
  for (GSList* l = pango_layout_get_lines_readonly(pango_->layout); l; l = l->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(l->data);
    lines.emplace_back(text + line->start_index, size_t(line->length));
  }
  return lines;
}

std::vector<std::string> TextLayout::Faces() const {
  std::vector<std::string> faces;
  PangoLayoutIter* iter = pango_layout_get_iter(pango_->layout);
  do {
    const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (!run || !run->item->analysis.font) continue;
    PangoFontDescription* desc = pango_font_describe(run->item->analysis.font);
    const char* family = pango_font_description_get_family(desc);
    if (family && std::find(faces.begin(), faces.end(), family) == faces.end()) faces.emplace_back(family);
    pango_font_description_free(desc);
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  return faces;
}

Rect TextLayout::PaintBounds(const TextPaint& paint, Vec2 scale) const {
  if (ink_.Width() <= 0 || ink_.Height() <= 0 || !(scale.x > 0 && scale.y > 0)) return {};
  if (!std::isfinite(scale.x) || !std::isfinite(scale.y) || !std::isfinite(paint.outline)) return {};
  // Antialiasing reaches a pixel or so past the ink; the outline reaches its width past it.
  const float outline = std::max(0.f, paint.outline);
  const Vec2 grow{outline + 1.5f / scale.x, outline + 1.5f / scale.y};
  Rect r{ink_.min - grow, ink_.max + grow};
  if (paint.shadowColor.a > 0 && paint.shadowOffset != Vec2{}) {
    const Vec2 down{paint.shadowOffset.x, -paint.shadowOffset.y};
    r = Union(r, {r.min + down, r.max + down});
  }
  return r;
}

std::optional<std::string> TextLayout::LinkAt(Vec2 p) const {
  bool hasLink = false;
  for (const auto& s : rich_.spans) hasLink = hasLink || s.kind == RichText::Kind::Link;
  if (!hasLink || !logical_.Contains(p)) return std::nullopt;
  int index = 0, trailing = 0;
  if (!(layoutScale_ > 0)) return std::nullopt;
  const Vec2 local = (p - origin_) * (1.f / layoutScale_);
  if (!pango_layout_xy_to_index(pango_->layout, int(local.x * PANGO_SCALE), int(local.y * PANGO_SCALE), &index,
                                &trailing))
    return std::nullopt;
  // The innermost link wins: spans are listed as they close, inner ones first.
  for (const auto& s : rich_.spans)
    if (s.kind == RichText::Kind::Link && size_t(index) >= s.begin && size_t(index) < s.end) return s.link;
  return std::nullopt;
}

std::shared_ptr<const Bitmap> TextLayout::Raster(const TextPaint& paint, Vec2 scale) const {
  const Rect bounds = PaintBounds(paint, scale);
  if (!(bounds.Width() > 0 && bounds.Height() > 0 && std::isfinite(bounds.Width()) && std::isfinite(bounds.Height())))
    return nullptr;
  // Very large text is painted smaller and stretched rather than exceed what a texture may hold.
  const float fit = std::min(
      {1.f, float(kMaxBitmapSide) / (bounds.Width() * scale.x), float(kMaxBitmapSide) / (bounds.Height() * scale.y)});
  scale = scale * fit;
  const PixelSize size{int(std::ceil(bounds.Width() * scale.x)), int(std::ceil(bounds.Height() * scale.y))};
  CacheKey made("text", key_.size() + 160);
  made.Text(key_).Col(paint.fill).Col(paint.fillBottom).Col(paint.outlineColor).Num(paint.outline);
  made.Col(paint.shadowColor).Num(paint.shadowOffset.x).Num(paint.shadowOffset.y).Num(scale.x).Num(scale.y);
  const std::string key = std::move(made).Key();
  PangoLayout* layout = pango_->layout;
  const Vec2 origin = origin_;
  const Rect logical = logical_;
  const float k = layoutScale_;
  // Glyphs of colour fonts are painted by cairo alone, so on any thread; Pango stays on the main one. Outlines of
  // colour glyphs are left to Pango: cairo traces such a glyph's picture into a path after the face's own
  // settings, which a face opened anew does not have.
  const bool outlined = paint.outline > 0 && paint.outlineColor.a > 0;
  const std::shared_ptr<const Glyphs> glyphs = outlined ? nullptr : glyphs_;
  const std::thread::id main = std::this_thread::get_id();
  const auto painter = [&]() -> Bitmap::Painter {
    g_object_ref(layout);
    auto hold = std::shared_ptr<PangoLayout>(layout, [](PangoLayout* l) { g_object_unref(l); });
    return [hold, glyphs, main, paint, scale, bounds, origin, logical, k](uint32_t* pixels, int w, int h, int stride) {
      PangoLayout* l = hold.get();
      cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                     CAIRO_FORMAT_ARGB32, w, h, stride);
      cairo_t* cr = cairo_create(surface);
      // The glyphs by themselves where they can be drawn so; a painting thread that cannot open a face gives the
      // picture back to the main thread, which paints it through Pango.
      const bool onMain = std::this_thread::get_id() == main;
      bool failed = false;
      const auto draw = [&](bool path) {
        if (glyphs && glyphs->Draw(cr, path)) return;
        if (!onMain) {
          failed = true;
        } else if (path) {
          pango_cairo_layout_path(cr, l);
        } else {
          pango_cairo_show_layout(cr, l);
        }
      };
      cairo_scale(cr, scale.x, scale.y);
      cairo_translate(cr, origin.x - bounds.min.x, origin.y - bounds.min.y);  // the layout's origin at (0, 0)
      cairo_scale(cr, k, k);  // from here on in layout units, where units are divided by k

      // The body (outline under fill) once, in a group: the shadow is its silhouette.
      cairo_push_group(cr);
      if (paint.outline > 0 && paint.outlineColor.a > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        draw(true);
        const Color& o = paint.outlineColor;
        cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
        cairo_set_line_width(cr, 2.0 * paint.outline / k);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
      }
      cairo_pattern_t* fill = nullptr;
      if (paint.fillBottom) {
        fill = cairo_pattern_create_linear(0, (logical.min.y - origin.y) / k, 0, (logical.max.y - origin.y) / k);
        const Color& t = paint.fill;
        const Color& b = *paint.fillBottom;
        cairo_pattern_add_color_stop_rgb(fill, 0, t.r, t.g, t.b);
        cairo_pattern_add_color_stop_rgb(fill, 1, b.r, b.g, b.b);
        cairo_set_source(cr, fill);
      } else {
        cairo_set_source_rgb(cr, paint.fill.r, paint.fill.g, paint.fill.b);
      }
      cairo_move_to(cr, 0, 0);
      draw(false);
      if (fill) cairo_pattern_destroy(fill);
      cairo_pattern_t* body = cairo_pop_group(cr);

      if (paint.shadowColor.a > 0 && paint.shadowOffset != Vec2{}) {
        cairo_save(cr);
        cairo_translate(cr, paint.shadowOffset.x / k, -paint.shadowOffset.y / k);
        const Color& s = paint.shadowColor;
        cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a);
        cairo_mask(cr, body);
        cairo_restore(cr);
      }
      cairo_set_source(cr, body);
      cairo_paint(cr);
      cairo_pattern_destroy(body);
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      cairo_surface_destroy(surface);
      if (failed) throw std::runtime_error("a painting thread could not open a face of its own");
    };
  };
  return RasterCache::Instance().Get(key, size, painter, glyphs != nullptr);
}

}  // namespace engine
