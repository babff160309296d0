// The screens of the desktop's stand-ins in the player's language: the consent form that a new player meets first,
// and the store sheet and ad pages, whose fixed words come from the translation table and whose words written at
// run time (the region, the countdown, the product) are translated before their values go in.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "data/game_instance.h"
#include "data/language.h"
#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/consent_standin.h"
#include "device/desktop/store_standin.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "mediation/networks/simulated.h"
#include "support/harness/game_harness.h"

namespace app {
namespace {

using ::testing::IsEmpty;

class StandInWordsTest : public ::testing::Test {
 protected:
  // A new player in Japanese, in a region that asks for consent.
  StandInWordsTest() {
    char pattern[] = "/tmp/tanglet-words-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    std::ofstream(dir_ / "device.json") << R"({"consent_region": "EEA", "ads": {"fill": 0}})";
    game_ = std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_});
    game_->Set("key_user_language", "Japanese");
    game_->Set("key_privacy", "1");  // the game's own terms, agreed to earlier
    game_->Start();
  }
  ~StandInWordsTest() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  // The texts under `node` written in ASCII alone: none of the Japanese table's texts is.
  static std::vector<std::string> AsciiTexts(const engine::Node& node) {
    std::vector<std::string> found;
    for (const auto* label : node.GetAllInChildren<engine::Label>()) {
      const std::string& text = label->Text();
      if (!text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; }))
        found.push_back(text);
    }
    return found;
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(StandInWordsTest, TheConsentFormIsInThePlayersLanguage) {
  device::ConsentForm* form = nullptr;
  for (int frame = 0; frame < 8 * 60 && !form; ++frame) {
    game_->Frames(1);
    form = engine::Scenes::Instance().FindObjectOfType<device::ConsentForm>();
  }
  ASSERT_NE(form, nullptr) << "no consent form";
  game_->Frames(1);
  EXPECT_EQ(form->region->Text(), "地域：EEA");  // the region's name goes into the translated line
  EXPECT_THAT(AsciiTexts(form->GetNode()), IsEmpty());
}

TEST_F(StandInWordsTest, TheStoreSheetAndTheAdPagesAreInThePlayersLanguage) {
  game_->Wait(3);  // on the home, where nothing changes the scene
  auto& assets = engine::Assets::Instance();
  for (std::string_view address :
       {device::kStoreSheetAddress, device::kAdPageAddress, device::kAdBannerAddress,
        mediation::SimulatedClients::kBannerViewTemplate, mediation::SimulatedClients::kFullScreenPageTemplate}) {
    SCOPED_TRACE(address);
    engine::Node* node = assets.Instantiate(address);
    ASSERT_NE(node, nullptr);
    if (engine::Node* detail = node->FindDeep("BannerDetailPage")) detail->SetActive(true);
    game_->Frames(1);
    EXPECT_THAT(AsciiTexts(*node), IsEmpty());
    node->Destroy();
  }

  // Every product of the simulated store is listed in the player's language; its price stays as the store wrote it.
  std::string error;
  auto found = FindAssets(error);
  ASSERT_TRUE(found) << error;
  std::ifstream file(*found / "settings" / "store_products.json");
  const auto products = nlohmann::json::parse(file)["products"];
  ASSERT_FALSE(products.empty());
  auto* sheet = assets.Instantiate<device::StoreSheet>(device::kStoreSheetAddress);
  ASSERT_NE(sheet, nullptr);
  game_->Frames(1);
  for (const auto& product : products) {
    SCOPED_TRACE(product["id"].get<std::string>());
    sheet->Show(product["title"].get<std::string>(), product["description"].get<std::string>(), "$0.99",
                [](device::StoreSheet::Choice) {});
    EXPECT_THAT(AsciiTexts(sheet->GetNode()), ::testing::ElementsAre("$0.99"));
  }
  EXPECT_EQ(sheet->title->Text(), "ツールボックス");

  auto* page = assets.Instantiate<device::AdPage>(device::kAdPageAddress);
  ASSERT_NE(page, nullptr);
  game_->Frames(1);
  page->Play("", "", 3, {}, {});
  EXPECT_EQ(page->countdown->Text(), "残り3秒");
  page->GetNode().Destroy();
  sheet->GetNode().Destroy();
  game_->Frames(1);
}

// The note under an ad page's badge keeps in from the screen's edges at its size, a long one on two lines.
TEST_F(StandInWordsTest, TheAdPagesNoteKeepsInFromTheEdges) {
  game_->Wait(3);
  data::GameInstance::Instance().UserLanguage.Set(data::Language::Turkish);
  auto& assets = engine::Assets::Instance();
  for (const auto& [address, name] : {std::pair{device::kAdPageAddress, "NoNetwork"},
                                      {mediation::SimulatedClients::kFullScreenPageTemplate, "TestBuild"}}) {
    SCOPED_TRACE(name);
    engine::Node* node = assets.Instantiate(address);
    ASSERT_NE(node, nullptr);
    game_->Frames(1);
    const auto* note = node->FindDeep(name)->Get<engine::Label>();
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->Layout()->FontSize(), kit::type::Small - 1) << note->Text();
    EXPECT_LE(note->Layout()->Size().x, 800) << note->Text();
    node->Destroy();
  }
  game_->Frames(1);
}

}  // namespace
}  // namespace app
