// The address opener and the in-app web view: the view's routine, shipped pages copied beside the data, and the
// page text the view shows.
#include "services/framework/web_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "base/dispatch/main_thread_context.h"
#include "device/url_opener.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/data_folder.h"
#include "engine/io/env.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "services/framework/views/web_view_view.h"

namespace services::framework {

namespace {

constexpr std::string_view kCategory = "framework";

// Holds the one web view that the opening routine, SetMargins, Close and CurrentView share. It is
// kept as a Ref, so after the node is destroyed Alive() answers null and callers must test it
// before use.
engine::Ref<WebView>& Current() {
  static engine::RunLocal<engine::Ref<WebView>> current;
  return *current;
}

// Only spaces are encoded; every other character passes unchanged, so an address that already
// carries escapes is not escaped twice. "a b.html" becomes "a%20b.html".
std::string SpacesEncoded(std::string_view url) {
  std::string out;
  for (char c : url) out += c == ' ' ? std::string("%20") : std::string(1, c);
  return out;
}

// Undoes SpacesEncoded before the path goes to the file system. Each replacement shortens the text
// by two characters, and the inserted space cannot form a new "%20", so searching again from the
// start ends.
std::string SpacesDecoded(std::string_view url) {
  std::string out(url);
  for (size_t at; (at = out.find("%20")) != std::string::npos;) out.replace(at, 3, " ");
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The companion of a shipped page with another extension; the page's name itself stays.
std::string Companion(std::string_view page, std::string_view extension) {
  // Only the last ".html" is swapped: "pages/terms.html" with ".js" gives "pages/terms.js". A name
  // without ".html" comes back unchanged.
  std::string name(page);
  if (auto at = name.rfind(".html"); at != std::string::npos) name.replace(at, 5, extension);
  return name;
}

// The folders of a shipped page inside the data folder are made as the saves' folders are: a link planted under
// one of their names is no place to write to. The data folder itself is whatever the player named, and a page
// named outside it keeps the folders it finds.
void MakePageFolder(engine::Env& env, const engine::Path& dataDir, const engine::Path& inside) {
  // The parts are checked one by one because a relative path can still climb out through "..". An
  // empty path, as for a page named just "terms.html", counts as within, and then the loop below
  // makes nothing.
  const bool within = inside.is_relative() && std::ranges::none_of(inside, [](const engine::Path& part) {
                        return part == ".." || part == ".";
                      });
  if (!within) {
    env.CreateDirectories(dataDir / inside);
    return;
  }
  // The folder grows part by part, so each parent is made before its child: "pages/legal" makes
  // "pages" first, then "pages/legal".
  engine::Path folder = dataDir;
  for (const engine::Path& part : inside) engine::MakeSubfolder(env, folder /= part);
}

// The routine of one opening: the view exists, is set up and shows within the call. The phone fetches packaged
// files over frames; here they are plain files, copied at once, and the page's text shows on the next frame.
engine::Task<> WebViewRoutine(std::string url) {
  // A view that is still open is reused with its node and text; only its callbacks, margins and
  // visibility are set again below.
  WebView* view = Current().Alive();
  if (!view) {
    auto& node = engine::Node::Create("WebView");
    node.MakePersistent();
    view = &BuildWebView(node);
    Current() = view;
  }
  const auto log = [](const char* shape) {
    return [shape](const std::string& text) { engine::LogInfo(kCategory, "{}[{}]", shape, text); };
  };
  // The callback may run a frame later, when Close has already destroyed the view, so it captures
  // a Ref and not the raw pointer.
  engine::Ref<WebView> ref = view;
  WebView::Callbacks callbacks{.fromScript = log("CallFromJS"),
                               .onError = log("CallOnError"),
                               .onLoaded = {},
                               .onStarted = log("CallOnStarted"),
                               .onHooked = log("CallOnHooked")};
  callbacks.onLoaded = [ref](const std::string& loaded) {
    engine::LogInfo(kCategory, "CallOnLoaded[{}]", loaded);
    // The page is asked for the browser's user agent; this view runs no script.
    if (WebView* v = ref.Alive()) v->EvaluateScript("Gunwale.call('ua=' + navigator.userAgent)");
  };
  // Must come before Load, which calls onStarted immediately and would otherwise reach the
  // callbacks of the previous opening, or none.
  view->Initialise(WebView::Options{}, std::move(callbacks));
  const int height = engine::Screen::Instance().Info().height;
  // Leaves the bottom quarter of the screen uncovered, in whole pixels: a height of 1920 gives a
  // bottom margin of 480.
  view->SetMargins({.left = 0, .top = 0, .right = 0, .bottom = height / 4, .relative = false});
  view->SetVisible(true);
  // This also matches "https". Anything else is taken as the name of a shipped page, relative to
  // the text folder.
  if (url.starts_with("http")) {
    view->Load(SpacesEncoded(url));
    co_return;
  }
  auto& app = engine::Application::Current();
  auto& env = app.Environment();
  const engine::Path streaming = app.Options().assetDir / "text";
  engine::Path destination;
  // ".html" has to stay last: `destination` keeps the value of the final round, and that is the
  // file loaded after the loop. All three files are required; if one cannot be read or written the
  // routine ends before Load, with the view already visible.
  for (std::string_view extension : {".jpg", ".js", ".html"}) {
    const std::string name = Companion(url, extension);
    const engine::Path source = streaming / name;
    destination = app.Options().dataDir / name;
    auto bytes = env.Read(source);
    if (!bytes) {
      engine::LogError(kCategory, "the page {} cannot be shown: {} is missing", url, source.string());
      co_return;
    }
    MakePageFolder(env, app.Options().dataDir, engine::Path(name).parent_path());
    if (auto written = env.WriteAtomic(destination, *bytes); !written) {
      engine::LogError(kCategory, "the page {} cannot be shown: {}", url, written.error);
      co_return;
    }
  }
  if (WebView* still = ref.Alive()) still->Load(SpacesEncoded("file://" + destination.string()));
}

// Collapses white space as a browser does: line breaks and tabs become spaces, and a space is
// dropped at the start, after another space or after a line break. Since the check looks at `out`,
// this also works across calls, so "a " followed by " b" gives "a b".
void AppendText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    out += c;
    if (c == '<') out += "\u200B";  // never a label tag
  }
}

// Takes the name between '&' and ';' and answers its UTF-8 text. An empty answer means it was not
// recognised, and PageText then keeps the '&' as ordinary text.
std::string Entity(std::string_view name) {
  static const std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"},  {"lt", "<"},    {"gt", ">"},    {"quot", "\""}, {"apos", "'"},
      {"nbsp", " "}, {"mdash", "—"}, {"ndash", "–"}, {"copy", "©"},  {"hellip", "…"}};
  for (auto [n, text] : kNamed)
    if (n == name) return std::string(text);
  if (name.size() > 1 && name[0] == '#') {
    uint32_t code = 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    for (char c : name.substr(hex ? 2 : 1)) {
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(c))
                            ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                            : -1;
      // The range is tested before each multiplication, so `code` is at most 0x10FFFF when
      // multiplied by 16 and cannot overflow 32 bits. A value that passes the limit on its last
      // digit matches no branch below and yields an empty string.
      if (digit < 0 || code > 0x10FFFF) return {};
      code = code * (hex ? 16 : 10) + uint32_t(digit);
    }
    std::string out;
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      // Three-byte form, for example "&#8212;": the code is 0x2014, which gives the bytes E2 80
      // 94.
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else if (code <= 0x10FFFF) {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
    return out;
  }
  return {};
}

}  // namespace

// Scans the page once. Text gathers in `pending` and reaches `out` through AppendText, which
// escapes it; the view's own "<b>" marks go straight to `out` and so keep working as markup.
// "<h1>Hi</h1><p>A &amp; B</p>" becomes "<b>Hi</b>", an empty line, then "A & B".
std::string PageText(std::string_view html) {
  std::string out;
  std::string pending;  // text of the current run, entities decoded
  const auto flush = [&] {
    AppendText(out, pending);
    pending.clear();
  };
  // Ensures at least `count` line breaks at the end instead of adding that many, so "</p><p>"
  // still leaves a single empty line. Nothing is added while the output is empty, which keeps the
  // text from starting with blank lines.
  const auto newline = [&](int count) {
    flush();
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.empty()) return;
    int have = 0;
    for (auto it = out.rbegin(); it != out.rend() && *it == '\n'; ++it) ++have;
    for (; have < count; ++have) out += '\n';
  };
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '&') {
      const auto semi = html.find(';', i);
      // The limit keeps a lone '&' from pairing with a distant ';'. At most nine characters fit
      // between them, enough for "#x10FFFF".
      if (semi != std::string_view::npos && semi - i <= 10) {
        if (std::string decoded = Entity(html.substr(i + 1, semi - i - 1)); !decoded.empty()) {
          pending += decoded;
          i = semi + 1;
          continue;
        }
      }
      pending += c;
      ++i;
      continue;
    }
    if (c != '<') {
      pending += c;
      ++i;
      continue;
    }
    if (html.substr(i, 4) == "<!--") {
      const auto end = html.find("-->", i + 4);
      // A comment that is never closed swallows the rest of the page.
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const auto close = html.find('>', i);
    if (close == std::string_view::npos) break;
    std::string_view tag = html.substr(i + 1, close - i - 1);
    i = close + 1;
    const bool closing = tag.starts_with('/');
    if (closing) tag.remove_prefix(1);
    // The name ends at white space or a slash, so "<br/>" and "<p class=x>" are read as "br" and
    // "p". Tags not handled below leave `pending` alone, so a word split by inline tags stays
    // whole.
    const auto nameEnd = tag.find_first_of(" \t\n\r/");
    const std::string name = Lower(tag.substr(0, nameEnd));
    if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
      const auto end = Lower(html.substr(i)).find("</" + name);
      // Stops in front of the closing tag, not behind it; the next round reads that tag and
      // ignores it.
      i = end == std::string::npos ? html.size() : i + end;
      continue;
    }
    if (name == "h1" || name == "h2" || name == "h3") {
      if (closing) {
        flush();
        out += "</b>";
      } else {
        newline(2);
        out += "<b>";
      }
    } else if (name == "p" || name == "ul" || name == "ol") {
      newline(2);
    } else if (name == "br") {
      newline(1);
    } else if (name == "li") {
      newline(1);
      if (!closing) out += "• ";
    }
  }
  flush();
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

// --- the view ----------------------------------------------------------------------------------------------------

void WebView::Initialise(Options options, Callbacks callbacks) {
  options_ = std::move(options);
  callbacks_ = std::move(callbacks);
}

void WebView::SetMargins(Margins margins) {
  margins_ = margins;
  if (engine::Node* f = frame.Alive()) {
    // Margins are screen pixels; the frame lives in canvas units.
    float scale = 1;
    if (auto* canvas = GetNode().Get<engine::Canvas>()) scale = canvas->ScaleFactor();
    if (scale <= 0) scale = 1;
    f->anchorMin = {0, 0};
    f->anchorMax = {1, 1};
    // The anchors stretch the frame over its parent, so the size is a difference from the parent's
    // size and margins make it negative. With a bottom margin of 480 and a scale of 2 the size is
    // {0, -240} and the position {0, 120}: half the loss, which shifts the frame up.
    f->size = {-(margins.left + margins.right) / scale, -(margins.top + margins.bottom) / scale};
    f->position = {(margins.left - margins.right) / (2 * scale), (margins.bottom - margins.top) / (2 * scale)};
  }
}

void WebView::SetVisible(bool visible) {
  visible_ = visible;
  GetNode().SetActive(visible);
}

void WebView::Load(std::string url) {
  url_ = std::move(url);
  // Each load takes a number, and the posted step compares it with the latest one. A superseded
  // load therefore ends silently, with neither onLoaded nor onError.
  const uint64_t load = ++loads_;
  if (callbacks_.onStarted) callbacks_.onStarted(url_);
  if (!url_.starts_with("file://")) {
    Show(
        fmt::format("<b>{}</b>\n\nThis address is on the web. The desktop version of the game opens no web pages, "
                    "so nothing was loaded (simulated web view).",
                    url_));
  }
  engine::Ref<WebView> self = this;
  engine::Application::Current().PostNextFrame([self, load] {
    WebView* view = self.Alive();
    if (!view || view->loads_ != load) return;
    if (view->url_.starts_with("file://")) {
      auto html = engine::Application::Current().Environment().Read(SpacesDecoded(view->url_.substr(7)));
      if (!html) {
        if (view->callbacks_.onError) view->callbacks_.onError(view->url_);
        return;
      }
      view->Show(PageText(*html));
    }
    // Web addresses arrive here too, one frame after their notice was shown, so onLoaded does not
    // prove that a page was fetched.
    if (view->callbacks_.onLoaded) view->callbacks_.onLoaded(view->url_);
  });
}

void WebView::EvaluateScript(std::string_view script) {
  engine::LogInfo(kCategory, "the web view runs no script; not run: {}", script);
}

void WebView::Show(std::string text) {
  // The text is stored before the label is touched, so Text() answers it even when no label is
  // wired or the label is gone.
  text_ = std::move(text);
  if (engine::Label* label = textLabel.Alive()) label->SetText(text_);
  if (engine::ScrollView* s = scroll.Alive()) s->SetNormalizedPosition(0);
}

// --- opening -----------------------------------------------------------------------------------------------------

void WebUtil::OpenUrl(std::string_view url, OpenMode mode) {
  switch (mode) {
    case OpenMode::Outer:
      if (auto* opener = engine::Application::Current().Service<device::UrlOpener>()) opener->Open(url);
      return;
    case OpenMode::Inner: OpenUrlInner(url); return;
  }
}

void WebUtil::OpenUrlInner(std::string_view url) {
  // The address is copied into a string that the routine owns, because the caller's view of it may
  // not outlive the routine.
  base::dispatch::MainThreadContext::Instance().StartRoutine(WebViewRoutine(std::string(url)));
}

void WebUtil::SetMargins(int left, int top, int right, int bottom, bool relative) {
  if (WebView* view = CurrentView()) view->SetMargins({left, top, right, bottom, relative});
}

void WebUtil::Close() {
  if (WebView* view = CurrentView()) view->GetNode().Destroy();
  // Forgetting the view here makes CurrentView answer null at once, whenever the node's
  // destruction takes effect, and the next opening builds a new one.
  Current().Reset();
}

WebView* WebUtil::CurrentView() { return Current().Alive(); }

}  // namespace services::framework
