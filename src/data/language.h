// The interface languages. Their names are stored under "key_user_language" and matched against the desktop's
// locale; their numbers follow the column order of the translation table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

enum class Language : int32_t {
  English = 0,
  Portuguese = 1,
  Spanish = 2,
  Indonesian = 3,
  Russian = 4,
  Vietnamese = 5,
  German = 6,
  French = 7,
  Thai = 8,
  Japanese = 9,
  Korean = 10,
  Turkish = 11,
  Ukrainian = 12,
  Arabic = 13,
  Dutch = 14,
  Malay = 15,
  Italian = 16,
  ChineseTraditional = 17,
};

inline constexpr int kLanguageCount = 18;

// Every language in value order.
const std::array<Language, kLanguageCount>& AllLanguages();
// The enumeration name ("ChineseTraditional"); "English" for a value outside the enumeration.
std::string_view LanguageName(Language language);
// An exact, case-sensitive match of an enumeration name; nothing for anything else (numbers included).
std::optional<Language> ParseLanguage(std::string_view name);
// The BCP 47 tag of the language ("pt", "zh-TW"), which the text layer breaks lines and chooses faces by.
std::string_view LanguageTag(Language language);
// `text` in upper case by the rules of `language`: every letter with a capital gets it ("nível" "NÍVEL",
// "уровень" "УРОВЕНЬ", "straße" "STRASSE"), and in Turkish the dotted i its dotted capital ("seviye" "SEVİYE").
// The same whatever the desktop's locale.
std::string UpperCase(std::string_view text, Language language);
// The language of a POSIX locale name such as "pt_BR.UTF-8", "zh_TW" or "de"; nothing when none of the 18 fits
// (simplified Chinese, "C" and "POSIX" among them).
std::optional<Language> LanguageOfLocale(std::string_view locale);

}  // namespace data
