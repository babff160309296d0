// The translation table and its lookup by English text, and the bindings that keep texts in the interface language.
#include "data/localisation.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/logging/log_utils.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/tables.h"
#include "engine/core/log.h"

namespace data {
namespace {
// Load parses the CSV into DataList, AfterRead indexes each row's position by its English text,
// and GetText goes from that text to the row and then to the language. The index holds positions,
// not rows, so AfterRead must run again whenever DataList changes. MultilingualExtension reaches
// the table through GameInstance and gives back the key itself while no asset is loaded.
constexpr std::string_view kChannel = "Language";
}

std::string MultilingualTextDatas::GetText(std::string_view sourceText, Language language) const {
  auto row = MultilingualTextDict.find(sourceText);
  if (row != MultilingualTextDict.end()) {
    const auto& texts = DataList[row->second].LanguageDict();
    auto text = texts.find(language);
    if (text != texts.end()) return text->second;
  }
  base::logging::LogUtils::LanguageLog(fmt::format("text <{}> not found.", sourceText));
  return std::string(sourceText);
}

MultilingualText MultilingualTextDatas::Parse(const Cells& cells) {
  // With 18 languages a row needs 19 cells. The check must come before the indexing below; Load
  // catches the exception, so a short row costs that row and not the rest of the table.
  if (cells.size() < size_t(kLanguageCount) + 1) {
    throw std::invalid_argument("a translation row needs an id and " + std::to_string(kLanguageCount) + " texts");
  }
  MultilingualText row;
  // Cell 0 is the id, so the language of value 0 is read from cell 1 and that of value 17 from
  // cell 18.
  for (Language language : AllLanguages())
    row.LanguageSerializableDictionary.Dictionary()[language] = cells[size_t(language) + 1];
  row.LanguageSerializableDictionary.BeforeWrite();
  return row;
}

void MultilingualTextDatas::Load(std::string_view csvText) {
  DataList.clear();
  const auto lines = TableParser::SplitLines(csvText);
  for (size_t i = 1; i < lines.size(); ++i) {  // line 0 is the header
    try {
      DataList.push_back(Parse(TableParser::SplitLine(lines[i])));
    } catch (const std::exception& e) {
      engine::LogError(kChannel, "translation line {} skipped: {}", i + 1, e.what());
    }
  }
  AfterRead();
}

void MultilingualTextDatas::AfterRead() {
  MultilingualTextDict.clear();
  for (size_t i = 0; i < DataList.size(); ++i) {
    const auto& texts = DataList[i].LanguageDict();
    auto english = texts.find(Language::English);
    if (english != texts.end()) MultilingualTextDict.insert_or_assign(english->second, i);
  }
}

std::string MultilingualExtension::ToMultilingual(std::string_view text) {
  auto& game = GameInstance::Instance();
  if (!game.GameAsset) return std::string(text);
  return game.GameAsset->MultilingualTextDatas.GetText(text, game.UserLanguage.Value());
}

std::string MultilingualExtension::ToMultilingualUpper(std::string_view text) {
  return UpperCase(ToMultilingual(text), GameInstance::Instance().UserLanguage.Value());
}

void MultilingualExtension::SubscribeToMultilingual(engine::Owner owner,
                                                    std::function<void(const std::string&)> setText, std::string key) {
  SubscribeToMultilingual(std::move(owner), std::move(setText), std::move(key),
                          [](const std::string& text) { return text; });
}

void MultilingualExtension::SubscribeToMultilingual(engine::Owner owner,
                                                    std::function<void(const std::string&)> setText, std::string key,
                                                    std::function<std::string(const std::string&)> transform) {
  // The callback owns the key and the transform, so the caller's copies may go. It looks the asset
  // up at each call: a binding made before the asset exists shows the key until the language next
  // changes.
  GameInstance::Instance().UserLanguage.Subscribe(
      std::move(owner),
      [setText = std::move(setText), key = std::move(key), transform = std::move(transform)](const Language& language) {
        auto& game = GameInstance::Instance();
        const std::string text = game.GameAsset ? game.GameAsset->MultilingualTextDatas.GetText(key, language) : key;
        setText(transform ? transform(text) : std::string());
      });
}

}  // namespace data
