// The words that the stand-ins write at run time (a countdown, the region), in the player's language. The
// stand-ins sit under the game and cannot read its translation table: the application hands them the game's own
// translation when it registers their looks. Without it a text stays in English.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace device {

// English text in, the same text in the player's language out.
using Translation = std::function<std::string(std::string_view english)>;
void SetTranslation(Translation translation);

// `english` translated; with arguments, its {0}, {1}... are filled after translating, so that a language may put
// them where its grammar wants them.
std::string Words(std::string_view english);
template <class... Args>
std::string Words(std::string_view english, Args&&... args) {
  return fmt::format(fmt::runtime(Words(english)), std::forward<Args>(args)...);
}

}  // namespace device
