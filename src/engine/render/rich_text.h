// Rich text: the few tags a label understands, turned into plain text and byte ranges for the layout.
//   <b>bold</b>   <color=#RRGGBB>colour</color> (or #RRGGBBAA, or a name: red, green, blue, ...)   <link=id>a
//   link</link> (drawn underlined)   <icon=ui/coin>
// Anything else that looks like a tag, and a tag that is not well formed, stays in the text as it is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct RichText {
  enum class Kind { Bold, Color, Link };
  struct Span {
    Kind kind;
    size_t begin, end;  // byte offsets in `plain`
    Color color;        // Color
    std::string link;   // Link
  };
  struct Icon {
    size_t at;  // byte offset of its stand-in character in `plain`
    std::string address;
  };
  std::string plain;
  std::vector<Span> spans;
  std::vector<Icon> icons;
};

// U+FFFC OBJECT REPLACEMENT CHARACTER: an icon's place in the plain text.
inline constexpr std::string_view kIconStandIn = "\xEF\xBF\xBC";

RichText ParseRichText(std::string_view markup);

}  // namespace engine
