// The rich text tag reader.
#include "engine/render/rich_text.h"

#include <optional>

namespace engine {

namespace {
// Takes one surrounding pair of double quotes off, then needs '#' and exactly six or eight hex
// digits in either case; anything else, the empty string included, gives nothing.
std::optional<Color> ParseHexColor(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty() || v.front() != '#') return std::nullopt;
  v.remove_prefix(1);
  // Eight digits at most also keeps `value` within 32 bits in the loop below.
  if (v.size() != 6 && v.size() != 8) return std::nullopt;
  uint32_t value = 0;
  for (char ch : v) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + uint32_t(d);
  }
  if (v.size() == 6) return Color::Hex(value);
  // Eight digits are RRGGBBAA: the shift drops the alpha byte and the mask keeps it. #FF000080
  // gives colour 0xFF0000 with alpha 128/255, about 0.5.
  return Color::Hex(value >> 8, float(value & 0xFF) / 255.f);
}

// The colour names that texts may use instead of a hex value.
std::optional<Color> ParseColor(std::string_view v) {
  if (auto hex = ParseHexColor(v)) return hex;
  // The quotes come off again because ParseHexColor stripped only its own copy of the view. Names
  // are compared as written, so "Red" is not found.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  struct Named {
    std::string_view name;
    uint32_t rgb;
  };
  static constexpr Named kNames[] = {
      {"red", 0xFF0000},    {"green", 0x008000},  {"blue", 0x0000FF},  {"yellow", 0xFFFF00},
      {"orange", 0xFFA500}, {"white", 0xFFFFFF},  {"black", 0x000000}, {"grey", 0x808080},
      {"gray", 0x808080},   {"purple", 0x800080}, {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF},
  };
  for (const Named& n : kNames)
    if (v == n.name) return Color::Hex(n.rgb);
  return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// A tag waiting for its closing tag. `begin` is the length of the plain text when it opened, so it
// is an offset into the output and not into the markup.
struct Open {
  RichText::Kind kind;
  size_t begin;
  Color color;
  std::string link;
};
}  // namespace

RichText ParseRichText(std::string_view markup) {
  RichText out;
  std::vector<Open> open;
  const auto close = [&](RichText::Kind kind) {
    // The innermost open tag of that kind ends here; a stray closing tag stays as text.
    for (size_t i = open.size(); i-- > 0;)
      if (open[i].kind == kind) {
        // Spans are stored in the order they close, and tags need not nest:
        // <b><color=red>x</b>y</color> gives bold 0 to 1, then colour 0 to 2. The link is moved
        // out before the entry is erased.
        out.spans.push_back({kind, open[i].begin, out.plain.size(), open[i].color, std::move(open[i].link)});
        open.erase(open.begin() + long(i));
        return true;
      }
    return false;
  };
  size_t i = 0;
  while (i < markup.size()) {
    const size_t lt = markup.find('<', i);
    if (lt == std::string_view::npos) {
      out.plain.append(markup.substr(i));
      break;
    }
    out.plain.append(markup.substr(i, lt - i));
    const size_t gt = markup.find('>', lt + 1);
    const size_t nextLt = markup.find('<', lt + 1);
    // A '<' that meets another '<' before any '>' cannot start a tag. Only that character is
    // copied and the scan resumes right after it, so in "1 < 2 <b>x</b>" the later bold tag is
    // still read.
    if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
      out.plain.push_back('<');
      i = lt + 1;
      continue;
    }
    std::string_view tag = markup.substr(lt + 1, gt - lt - 1);
    bool understood = true;
    if (tag == "b") {
      open.push_back({RichText::Kind::Bold, out.plain.size(), {}, {}});
    } else if (tag == "/b") {
      understood = close(RichText::Kind::Bold);
    } else if (tag.starts_with("color=")) {
      if (auto c = ParseColor(tag.substr(6)))
        open.push_back({RichText::Kind::Color, out.plain.size(), *c, {}});
      else
        understood = false;
    } else if (tag == "/color") {
      understood = close(RichText::Kind::Color);
    } else if (tag.starts_with("link=") && tag.size() > 5) {
      open.push_back({RichText::Kind::Link, out.plain.size(), {}, std::string(Unquote(tag.substr(5)))});
    } else if (tag == "/link") {
      understood = close(RichText::Kind::Link);
    } else if (tag.starts_with("icon=") && tag.size() > 5) {
      // Accepts the self-closing form: "icon=ui/coin/" gives the address "ui/coin".
      if (tag.ends_with("/")) tag.remove_suffix(1);
      out.icons.push_back({out.plain.size(), std::string(Unquote(tag.substr(5)))});
      out.plain.append(kIconStandIn);
    } else {
      understood = false;
    }
    // Copies the tag with both its brackets; a colour that did not parse and a closing tag without
    // a partner end up here too.
    if (!understood) out.plain.append(markup.substr(lt, gt - lt + 1));
    i = gt + 1;
  }
  // Tags left open run to the end.
  for (auto& o : open) out.spans.push_back({o.kind, o.begin, out.plain.size(), o.color, std::move(o.link)});
  return out;
}

}  // namespace engine
