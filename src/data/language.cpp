// Language names and the mapping from a POSIX locale to one of the 18 interface languages.
#include "data/language.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <string>

namespace data {
namespace {

constexpr std::array<std::string_view, kLanguageCount> kNames = {
    "English",   "Portuguese", "Spanish", "Indonesian", "Russian", "Vietnamese",
    "German",    "French",     "Thai",    "Japanese",   "Korean",  "Turkish",
    "Ukrainian", "Arabic",     "Dutch",   "Malay",      "Italian", "ChineseTraditional"};

constexpr std::array<std::string_view, kLanguageCount> kTags = {
    "en", "pt", "es", "id", "ru", "vi", "de", "fr", "th", "ja", "ko", "tr", "uk", "ar", "nl", "ms", "it", "zh-TW"};

// ISO 639 language codes of the locale, in value order ("in" is the old code of Indonesian).
struct LocaleCode {
  std::string_view code;
  Language language;
};
constexpr LocaleCode kCodes[] = {
    {"en", Language::English},    {"pt", Language::Portuguese}, {"es", Language::Spanish},
    {"id", Language::Indonesian}, {"in", Language::Indonesian}, {"ru", Language::Russian},
    {"vi", Language::Vietnamese}, {"de", Language::German},     {"fr", Language::French},
    {"th", Language::Thai},       {"ja", Language::Japanese},   {"ko", Language::Korean},
    {"tr", Language::Turkish},    {"uk", Language::Ukrainian},  {"ar", Language::Arabic},
    {"nl", Language::Dutch},      {"ms", Language::Malay},      {"it", Language::Italian},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

}  // namespace

const std::array<Language, kLanguageCount>& AllLanguages() {
  static constexpr std::array<Language, kLanguageCount> all = [] {
    std::array<Language, kLanguageCount> a{};
    for (int i = 0; i < kLanguageCount; ++i) a[size_t(i)] = Language(i);
    return a;
  }();
  return all;
}

std::string_view LanguageName(Language language) {
  const auto i = int(language);
  return i >= 0 && i < kLanguageCount ? kNames[size_t(i)] : kNames[0];
}

std::string_view LanguageTag(Language language) {
  const auto i = int(language);
  return i >= 0 && i < kLanguageCount ? kTags[size_t(i)] : kTags[0];
}

std::string UpperCase(std::string_view text, Language language) {
  // GLib maps the dotted i by the process's locale: the small i is settled here first, by the language alone.
  std::string dotted;
  dotted.reserve(text.size());
  for (char c : text) {
    if (c != 'i')
      dotted += c;
    else if (language == Language::Turkish)
      dotted += "\u0130";
    else
      dotted += 'I';
  }
  if (!g_utf8_validate(dotted.data(), gssize(dotted.size()), nullptr)) {
    std::transform(dotted.begin(), dotted.end(), dotted.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c); });
    return dotted;  // not UTF-8: only its Latin letters are known for sure
  }
  const std::unique_ptr<char, decltype(&g_free)> upper(g_utf8_strup(dotted.data(), gssize(dotted.size())), &g_free);
  return upper ? std::string(upper.get()) : dotted;
}

std::optional<Language> ParseLanguage(std::string_view name) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (kNames[size_t(i)] == name) return Language(i);
  return std::nullopt;
}

std::optional<Language> LanguageOfLocale(std::string_view locale) {
  // "ll[_CC][.charset][@modifier]"; also "ll-CC" and the Chinese script forms "zh_Hant".
  const auto cut = locale.find_first_of(".@");
  const std::string base = Lower(locale.substr(0, cut));
  const auto sep = base.find_first_of("_-");
  const std::string code = base.substr(0, sep);
  const std::string region = sep == std::string::npos ? std::string() : base.substr(sep + 1);
  if (code == "zh") {
    // Only traditional Chinese is offered: Taiwan, Hong Kong and Macau, or the script named outright.
    if (region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant")) {
      return Language::ChineseTraditional;
    }
    return std::nullopt;
  }
  for (const auto& c : kCodes)
    if (c.code == code) return c.language;
  return std::nullopt;
}

}  // namespace data
