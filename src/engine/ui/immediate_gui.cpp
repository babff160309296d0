/*
 * Runs Dear ImGui inside a drawn component: engine input goes in, and the triangles that come out
 * are kept for the engine's own drawing. Awake creates the context and subscribes to events, whose
 * handlers only queue what arrives. Update rebuilds the font atlas when it is marked stale, feeds
 * the queues to ImGui, raises OnGui between NewFrame and Render, and copies the resulting geometry
 * in screen pixels. Emit reads only that copy, so it can run several times for one Update.
 * SetTransform and AddGlyphs build nothing themselves: they clear fontBuilt, and the next Update
 * does the work.
 */
#include "engine/ui/immediate_gui.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/space.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

// The index picks one face out of a collection file. An empty `covers` means that the coverage is
// unknown, not that the face has no characters.
struct FontFile {
  std::filesystem::path path;
  int index = 0;
  std::function<bool(uint32_t)> covers;  // which characters the face has, where that is known
};

// The simplified-Chinese face of the CJK family, which also carries Latin letters and the full-width marks.
std::optional<FontFile> FindChineseFont() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<FontFile> found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans CJK SC"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  // The listed patterns carry only the properties named here, so each one read in the loop below
  // has to be in this set.
  FcObjectSet* set = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_CHARSET, nullptr);
  if (FcFontSet* fonts = FcFontList(config, pattern, set)) {
    for (int i = 0; i < fonts->nfont && !found; ++i) {
      FcChar8* file = nullptr;
      int index = 0, weight = 0;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
      FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight);
      // The weight stays 0 when it cannot be read, so such a face is passed over as well.
      if (weight != FC_WEIGHT_REGULAR) continue;
      // The file name belongs to the font set; the path takes a copy before the set is destroyed.
      found = FontFile{reinterpret_cast<const char*>(file), index, {}};
      FcCharSet* chars = nullptr;
      // The character set also belongs to the font set, so the function holds a reference of its
      // own. The shared pointer lets std::function be copied and drops that reference with the
      // last copy.
      if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch)
        found->covers = [copy = std::shared_ptr<FcCharSet>(FcCharSetCopy(chars), FcCharSetDestroy)](uint32_t c) {
          return FcCharSetHasChar(copy.get(), c) != 0;
        };
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(set);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

// Faces that carry the given characters, best first, each with the characters of the list that it is the first to
// carry: the marks that the CJK face lacks (check boxes, ticks) come from an ordinary sans-serif face. Colour faces
// are passed over, since the atlas holds coverage only.
std::vector<std::pair<FontFile, std::vector<uint32_t>>> FindFallbackFonts(std::vector<uint32_t> missing) {
  // The list is used up as faces claim characters. If A and B are missing, a first face with only
  // A takes A, and a second with both is listed for B alone. Characters that no face has are left
  // out of the result.
  std::vector<std::pair<FontFile, std::vector<uint32_t>>> found;
  if (missing.empty()) return found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  FcCharSet* wanted = FcCharSetCreate();
  for (const uint32_t c : missing) FcCharSetAddChar(wanted, c);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddBool(pattern, FC_COLOR, FcFalse);
  // Both substitutions have to come before the sort; the first replaces the generic family name
  // with the real families configured for it.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFalse keeps the list untrimmed. Trimming could drop a plain face because an earlier colour
  // face, passed over below, already has its characters.
  if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < fonts->nfont && !missing.empty(); ++i) {
      FcPattern* font = fonts->fonts[i];
      FcChar8* file = nullptr;
      FcCharSet* chars = nullptr;
      FcBool color = FcFalse;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) continue;
      // The colour wish in the pattern only affects the ranking, so colour faces can still turn
      // up. A face that does not state the property is kept.
      if (FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color) continue;
      std::vector<uint32_t> carried;
      std::erase_if(missing, [&](uint32_t c) {
        if (!FcCharSetHasChar(chars, c)) return false;
        carried.push_back(c);
        return true;
      });
      if (carried.empty()) continue;
      int index = 0;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      found.push_back({FontFile{reinterpret_cast<const char*>(file), index, {}}, std::move(carried)});
    }
    FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(pattern);
  FcCharSetDestroy(wanted);
  FcConfigDestroy(config);
  return found;
}

// The code points of a UTF-8 text, each once, in order.
std::vector<uint32_t> CodePoints(std::string_view utf8) {
  std::vector<uint32_t> out;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    const int length = ImTextCharFromUtf8(&c, p, end);
    // A step of no length would loop for ever. The character 0 is dropped below because it ends a
    // glyph range list.
    if (length <= 0) break;
    p += length;
    if (c != 0 && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// KeyMap and KeysDown must agree on the numbering, so both go through here: ImGui finds Home by
// reading KeysDown at the place KeyMap gives for it.
int KeyIndex(KeyCode key) { return int(key); }

// One mesh command of the last frame, in logical screen pixels.
struct Command {
  Rect clip;  // y down, as the GUI gives it
  // A run within Impl::indices, counted in indices and not in triangles: a single quad has a count
  // of 6.
  uint32_t first = 0, count = 0;
};

}  // namespace

struct ImmediateGui::Impl {
  ImGuiContext* context = nullptr;
  std::string extraGlyphs;
  // False asks the next Update to build the atlas again.
  bool fontBuilt = false;
  bool hasFont = false;
  std::shared_ptr<const Bitmap> atlas;
  ImVector<ImWchar> ranges;                       // must outlive the atlas build
  std::deque<std::vector<ImWchar>> mergedRanges;  // the merged faces' ranges, likewise
  // Can keep samples from one Update to the next, unlike keys and text, which each Update empties.
  std::deque<PointerSample> pointer;
  std::vector<KeyEvent> keys;
  std::string text;
  std::string pasted;  // what the GUI last read from the clipboard
  bool pressed = false;
  // Far off the screen, so that nothing is under the pointer before the first sample arrives.
  Vec2 position{-1e6f, -1e6f};
  // The last frame's geometry, kept so that a second drawing (a picture at another size) shows the same frame.
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
  std::vector<Command> commands;
  uint64_t atlasGeneration = 0;
};

ImmediateGui::ImmediateGui() : impl_(std::make_unique<Impl>()) { raycastTarget = false; }

// Destroys a context that OnDestroy has not; OnDestroy clears the pointer, so this cannot happen
// twice.
ImmediateGui::~ImmediateGui() {
  if (impl_->context) ImGui::DestroyContext(impl_->context);
}

ImGuiContext* ImmediateGui::Context() const { return impl_->context; }
bool ImmediateGui::HasFont() const { return impl_->hasFont; }
// Also false between a call that marks the font stale and the next Update. ImGui has one current
// context for all its calls, so the caller's is put back at the end.
bool ImmediateGui::HasGlyph(uint32_t c) const {
  if (!impl_->context || !impl_->fontBuilt) return false;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(impl_->context);
  const ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
  // The range is tested before the cast, since a 16-bit ImWchar would turn 0x1F600 into 0xF600.
  // The lookup without fallback matters too: the ordinary one answers with a replacement glyph.
  const bool has = !fonts.Fonts.empty() && c <= IM_UNICODE_CODEPOINT_MAX &&
                   fonts.Fonts[0]->FindGlyphNoFallback(ImWchar(c)) != nullptr;
  ImGui::SetCurrentContext(previous);
  return has;
}

size_t ImmediateGui::LastVertexCount() const { return impl_->vertices.size(); }
size_t ImmediateGui::LastCommandCount() const { return impl_->commands.size(); }

void ImmediateGui::SetTransform(float scale, Vec2 offset) {
  // The scale is a divisor later on, so zero, negative, infinite and NaN values are refused, and
  // the offset that came with them is ignored too.
  if (!(scale > 0) || !std::isfinite(scale)) return;
  // Glyphs are rasterised for one scale; a move of the offset alone needs no new atlas.
  if (scale != scale_) impl_->fontBuilt = false;
  scale_ = scale;
  offset_ = offset;
}

// The text adds up over calls, and several calls before an Update cost one build.
void ImmediateGui::AddGlyphs(std::string_view utf8) {
  impl_->extraGlyphs += utf8;
  impl_->fontBuilt = false;
}

void ImmediateGui::Awake() {
  impl_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window places are not written to the working folder
  io.LogFilename = nullptr;
  io.ConfigInputTextCursorBlink = true;
  io.KeyMap[ImGuiKey_UpArrow] = KeyIndex(KeyCode::Up);
  io.KeyMap[ImGuiKey_DownArrow] = KeyIndex(KeyCode::Down);
  io.KeyMap[ImGuiKey_LeftArrow] = KeyIndex(KeyCode::Left);
  io.KeyMap[ImGuiKey_RightArrow] = KeyIndex(KeyCode::Right);
  io.KeyMap[ImGuiKey_Home] = KeyIndex(KeyCode::Home);
  io.KeyMap[ImGuiKey_End] = KeyIndex(KeyCode::End);
  io.KeyMap[ImGuiKey_PageUp] = KeyIndex(KeyCode::PageUp);
  io.KeyMap[ImGuiKey_PageDown] = KeyIndex(KeyCode::PageDown);
  io.KeyMap[ImGuiKey_Backspace] = KeyIndex(KeyCode::Backspace);
  io.KeyMap[ImGuiKey_Delete] = KeyIndex(KeyCode::Delete);
  io.KeyMap[ImGuiKey_Enter] = KeyIndex(KeyCode::Enter);
  io.KeyMap[ImGuiKey_Tab] = KeyIndex(KeyCode::Tab);
  io.KeyMap[ImGuiKey_A] = KeyIndex(KeyCode::A);
  io.KeyMap[ImGuiKey_C] = KeyIndex(KeyCode::C);
  io.KeyMap[ImGuiKey_V] = KeyIndex(KeyCode::V);
  io.KeyMap[ImGuiKey_X] = KeyIndex(KeyCode::X);
  io.SetClipboardTextFn = [](void*, const char* text) { Clipboard::Instance().SetText(text ? text : ""); };
  io.GetClipboardTextFn = [](void* user) -> const char* {
    auto* held = static_cast<std::string*>(user);
    *held = Clipboard::Instance().Text();
    // ImGui gets a bare pointer, so the text has to live on after the call; it stays in
    // Impl::pasted until the next read.
    return held->c_str();
  };
  io.ClipboardUserData = &impl_->pasted;
  ImGui::StyleColorsDark();

  auto& events = EventSystem::Instance();
  events.OnRawPointer.Add(Owner(this), [this](const PointerSample& s) { impl_->pointer.push_back(s); });
  events.OnKey.Add(Owner(this), [this](const KeyEvent& k) { impl_->keys.push_back(k); });
  events.OnText.Add(Owner(this), [this](const std::string& t) { impl_->text += t; });
}

void ImmediateGui::OnDestroy() {
  if (impl_->context) {
    ImGui::DestroyContext(impl_->context);
    impl_->context = nullptr;
  }
}

void ImmediateGui::Update() {
  Impl& m = *impl_;
  if (!m.context) return;
  ImGui::SetCurrentContext(m.context);
  ImGuiIO& io = ImGui::GetIO();

  if (!m.fontBuilt) {
    // Set before the work, so that a font that fails to load is not tried again every frame.
    m.fontBuilt = true;
    io.Fonts->Clear();
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    // With a font size of 16 and a scale of 1.5 the glyphs are made 24 pixels high.
    // FontGlobalScale brings them back to 16 in layout, and the scaling of the vertices makes them
    // 24 on the screen, one texel to a pixel.
    const float pixels = std::round(fontSize * scale_);
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    builder.AddText(m.extraGlyphs.data(), m.extraGlyphs.data() + m.extraGlyphs.size());
    // BuildRanges appends to the list, so the old ranges have to go first. The atlas was cleared
    // above and no longer refers to them.
    m.ranges.clear();
    builder.BuildRanges(&m.ranges);
    m.hasFont = false;
    m.mergedRanges.clear();
    if (const auto font = FindChineseFont()) {
      ImFontConfig config;
      config.FontNo = font->index;
      config.OversampleH = config.OversampleV = 1;
      m.hasFont = io.Fonts->AddFontFromFileTTF(font->path.c_str(), pixels, &config, m.ranges.Data) != nullptr;
      // The extra characters that the face lacks come from the faces that have them, merged into the same font.
      std::vector<uint32_t> missing = CodePoints(m.extraGlyphs);
      // Where the coverage is unknown, all the extra characters are looked for; merging does not
      // replace glyphs the font already has.
      if (font->covers) std::erase_if(missing, font->covers);
      for (auto& [fallback, chars] : FindFallbackFonts(std::move(missing))) {
        // Merging needs a font to merge into.
        if (!m.hasFont) break;
        auto& ranges = m.mergedRanges.emplace_back();
        for (const uint32_t c : chars) {
          if (c > IM_UNICODE_CODEPOINT_MAX) continue;
          // Ranges are pairs of first and last character, both included, so a single character is
          // written twice; a 0 ends the list.
          ranges.push_back(ImWchar(c));
          ranges.push_back(ImWchar(c));
        }
        ranges.push_back(0);
        ImFontConfig merge;
        merge.MergeMode = true;
        merge.FontNo = fallback.index;
        merge.OversampleH = merge.OversampleV = 1;
        io.Fonts->AddFontFromFileTTF(fallback.path.c_str(), pixels, &merge, ranges.data());
      }
    }
    // Reached both when no face was found and when its file could not be loaded.
    if (!m.hasFont) {
      LogWarning("gui", "no font with Chinese glyphs was found; the developer tools use the built-in font");
      ImFontConfig config;
      config.SizePixels = pixels;
      io.Fonts->AddFontDefault(&config);
    }
    unsigned char* pixelsRgba = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixelsRgba, &width, &height);
    std::vector<uint32_t> copy(size_t(width) * size_t(height));
    for (size_t i = 0; i < copy.size(); ++i) {
      // White glyphs with coverage in alpha: premultiplied, every channel is the coverage.
      const uint32_t a = pixelsRgba[i * 4 + 3];
      // A coverage of 0x80 becomes 0x80808080, a half-transparent white.
      copy[i] = (a << 24) | (a << 16) | (a << 8) | a;
    }
    ++m.atlasGeneration;
    // Hashed before the pixels move into the painter: the order in which arguments are evaluated is not fixed.
    const uint64_t id = HashBytes(copy.data(), copy.size() * 4, m.atlasGeneration);
    m.atlas = std::make_shared<Bitmap>(
        id, PixelSize{width, height}, [copy = std::move(copy)](uint32_t* out, int w, int h, int stride) {
          // The stride is in bytes and the pixels have four, hence the division. Rows are copied
          // one by one because the target's may be longer than w.
          for (int y = 0; y < h; ++y)
            std::copy_n(copy.data() + size_t(y) * size_t(w), w, out + size_t(y) * size_t(stride / 4));
        });
    // Frees only the pixels, which were copied above; the glyph metrics and texture coordinates
    // stay for layout and HasGlyph.
    io.Fonts->ClearTexData();
    io.FontGlobalScale = 1.f / scale_;
  }

  const Vec2 screen = Screen::Instance().Size();
  // Layout works in unscaled units: a screen 1920 wide at scale 1.5 is 1280 wide to the GUI.
  io.DisplaySize = ImVec2(screen.x / scale_, screen.y / scale_);
  const float delta = Application::Current().Time().unscaledDeltaTime;
  // ImGui requires a time step above zero, so a paused or first frame counts as a sixtieth of a
  // second.
  io.DeltaTime = delta > 0 ? delta : 1.f / 60.f;

  // One change of the button a frame, so that a press and release that came together still make a click.
  const auto toDesign = [&](Vec2 p) { return ImVec2((p.x - offset_.x) / scale_, (p.y - offset_.y) / scale_); };
  bool changed = false;
  // With Down and Up both queued, this Update stops after Down and the next one takes Up. Samples
  // that leave the button as it was do not stop the loop.
  while (!m.pointer.empty() && !changed) {
    const PointerSample s = m.pointer.front();
    m.pointer.pop_front();
    switch (s.kind) {
      case PointerSample::Down:
        m.position = s.screen;
        changed = !m.pressed;
        m.pressed = true;
        break;
      case PointerSample::Up:
      // A cancelled touch releases the button too, or it would stay held.
      case PointerSample::Cancel:
        m.position = s.screen;
        changed = m.pressed;
        m.pressed = false;
        break;
      case PointerSample::Move: m.position = s.screen; break;
      // Several wheel samples in one frame add up; ImGui resets the sum when the frame ends.
      case PointerSample::Wheel: io.MouseWheel += s.wheel; break;
      case PointerSample::Back: break;
    }
  }
  io.MousePos = toDesign(m.position);
  io.MouseDown[0] = m.pressed;
  bool control = false;
  for (const KeyEvent& k : m.keys) {
    io.KeysDown[KeyIndex(k.key)] = k.down;
    control = control || k.control;
  }
  io.KeyCtrl = control;
  m.keys.clear();
  if (!m.text.empty()) io.AddInputCharactersUTF8(m.text.c_str());
  m.text.clear();

  ImGui::NewFrame();
  // Handlers may call ImGui here because its context is current and a frame is open.
  OnGui.Raise();
  ImGui::Render();
  // Keys are pulses: released after the frame that saw them.
  for (bool& down : io.KeysDown) down = false;

  m.vertices.clear();
  m.indices.clear();
  m.commands.clear();
  // The draw data is ImGui's own and lasts only until its next frame, hence the copy.
  const ImDrawData* data = ImGui::GetDrawData();
  if (!data) return;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    // Each list numbers its vertices from 0. If the lists before it hold 100, its index 3 becomes
    // 103, plus the command's own vertex offset.
    const int base = int(m.vertices.size());
    for (const ImDrawVert& v : list->VtxBuffer) {
      // Packed with red in the lowest byte: 0xFF0000FF is opaque red.
      const uint32_t c = v.col;
      // The reverse of toDesign: at scale 1.5 and offset 10, x = 100 goes to 160, and a pointer at
      // 160 comes back as 100.
      m.vertices.push_back({{v.pos.x * scale_ + offset_.x, v.pos.y * scale_ + offset_.y},
                            Color{float(c & 0xFF) / 255.f, float((c >> 8) & 0xFF) / 255.f,
                                  float((c >> 16) & 0xFF) / 255.f, float((c >> 24) & 0xFF) / 255.f},
                            {v.uv.x, v.uv.y}});
    }
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // A callback entry has no triangles to draw, and its function is not called.
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      Command out;
      out.first = uint32_t(m.indices.size());
      out.count = cmd.ElemCount;
      out.clip = {{cmd.ClipRect.x * scale_ + offset_.x, cmd.ClipRect.y * scale_ + offset_.y},
                  {cmd.ClipRect.z * scale_ + offset_.x, cmd.ClipRect.w * scale_ + offset_.y}};
      for (unsigned i = 0; i < cmd.ElemCount; ++i)
        m.indices.push_back(base + int(cmd.VtxOffset) + int(list->IdxBuffer[int(cmd.IdxOffset + i)]));
      m.commands.push_back(out);
    }
  }
}

void ImmediateGui::Emit(const EmitContext&, MeshSink& sink) {
  Impl& m = *impl_;
  if (m.commands.empty()) return;
  // The GUI's geometry is in screen pixels; the sink takes the node's own space.
  const Affine toLocal = LocalToScreen(GetNode()).Inverse();
  std::vector<MeshVertex> local;
  std::vector<int> indices;
  // Commands go out in the order ImGui made them, since later ones paint over earlier ones.
  for (const Command& c : m.commands) {
    // Screen y runs down and local y up, so the corners swap ends and have to be sorted again.
    const Vec2 a = toLocal.Apply(c.clip.min), b = toLocal.Apply(c.clip.max);
    sink.SetClip(Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
    local.clear();
    indices.clear();
    // Each command's triangles, renumbered from 0 so that the sink sees a self-contained mesh.
    for (uint32_t i = c.first; i < c.first + c.count; ++i) {
      const MeshVertex& v = m.vertices[size_t(m.indices[i])];
      // Every index gets a vertex of its own, so a quad's 4 vertices become 6. The component's
      // colour multiplies each, which tints or fades the whole GUI.
      local.push_back({toLocal.Apply(v.position), v.color * color, v.uv});
      indices.push_back(int(i - c.first));
    }
    sink.AddTriangles(local, indices, m.atlas);
  }
  sink.ClearClip();
}

}  // namespace engine
