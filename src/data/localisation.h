// Translations: the English text of every label is the key of its row in the translation table (assets/text/
// texts.csv, the configuration asset's MultilingualTextDatas). ToMultilingual translates on the spot; a binding keeps
// a label's text in the interface language, GameInstance::UserLanguage, as it changes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "data/base_data.h"
#include "data/language.h"
#include "data/serializable_dictionary.h"
#include "engine/core/owner.h"

namespace data {

// One row: a text in each language.
struct MultilingualText {
  SerializableDictionary<Language, std::string> LanguageSerializableDictionary;
  const std::map<Language, std::string>& LanguageDict() const { return LanguageSerializableDictionary.Dictionary(); }
};

class MultilingualTextDatas : public BaseData<MultilingualText> {
 public:
  // The row's text in `language`; the key itself, with one log line "text <key> not found.", when the table has no
  // such row or the row no such language. An empty cell is an existing text.
  std::string GetText(std::string_view sourceText, Language language) const;
  // Cell 0 unused, cells 1 to 18 the languages in value order; fewer cells throw std::invalid_argument.
  MultilingualText Parse(const Cells& cells) override;
  // The row generation does nothing at run time: the rows are read by Load.
  void OnGenerateData(std::string_view) override {}
  // Reads the translation table (UTF-8 CSV with a header line and quoted cells) and builds the lookup.
  void Load(std::string_view csvText);
  // After read: the lookup by English text, a later row replacing an earlier one.
  void AfterRead();
  bool Contains(std::string_view englishText) const { return MultilingualTextDict.count(englishText) > 0; }

  std::map<std::string, size_t, std::less<>> MultilingualTextDict;  // English text -> row position
};

struct MultilingualExtension {
  // The text in the current interface language.
  static std::string ToMultilingual(std::string_view text);
  // The same in upper case by the rules of the interface language (UpperCase).
  static std::string ToMultilingualUpper(std::string_view text);
  // Sets the label's text now and at every change of the interface language, until `owner` goes.
  static void SubscribeToMultilingual(engine::Owner owner, std::function<void(const std::string&)> setText,
                                      std::string key);
  // The same with the translated text passed through `transform`; an empty transform gives empty text.
  static void SubscribeToMultilingual(engine::Owner owner, std::function<void(const std::string&)> setText,
                                      std::string key, std::function<std::string(const std::string&)> transform);
  static std::string ToArabic(std::string_view text) { return std::string(text); }
};

}  // namespace data
