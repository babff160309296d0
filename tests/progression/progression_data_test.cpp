// The authored tables of progression: the milestone ladder, the chapters and landmarks of the world trip (and that
// the chapter map ends its chapters on the same levels), and a picture of its own for every landmark and city.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "data/game_instance.h"
#include "engine/render/svg.h"
#include "progression/progression_fixture.h"
#include "progression/worldtrip/map_pieces.h"

namespace progression {
namespace {

using testing::ProgressionTest;
using Show = MileStoneItemData::BonusShowType;

class ProgressionDataTest : public ProgressionTest {};

TEST_F(ProgressionDataTest, TheMilestoneLadder) {
  const auto& rows = engine::Assets::Instance().Load<MileStoneDatas>(kMileStoneDatasAddress)->DataList;
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0].Start, 0);
  EXPECT_EQ(rows[0].End, 20);
  EXPECT_EQ(rows[98].End, kFinalStars);
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(::testing::Message() << "stage " << i);
    EXPECT_EQ(row.Stage, int32_t(i));
    EXPECT_LE(row.Start, row.NeedStars);
    EXPECT_LE(row.NeedStars, row.End);
    if (i > 0) EXPECT_EQ(row.Start, rows[i - 1].End);  // contiguous bands
    if (i > 0 && i < 99) EXPECT_GT(row.NeedStars, rows[i - 1].NeedStars);
    if (row.IsBox()) {
      EXPECT_GE(row.MultiMileStoneBonusType.size(), 2u);
      EXPECT_LE(row.MultiMileStoneBonusType.size(), 6u);
      EXPECT_EQ(row.MultiBonusAmount.size(), row.MultiMileStoneBonusType.size());
      for (int32_t kind : row.MultiMileStoneBonusType) {
        EXPECT_GE(kind, 3);
        EXPECT_LE(kind, 6);
      }
    } else if (i > 0) {
      EXPECT_NE(row.Type, Show::Rocket);  // a single rocket reward would grant change boosters
      EXPECT_GT(row.BonusAmount, 0);
      if (row.Type == Show::Theme) {
        EXPECT_NE(row.BonusAmount, 9);  // the two themes sold for coins
        EXPECT_NE(row.BonusAmount, 10);
      }
    }
  }
  EXPECT_TRUE(rows[99].IsBox());
  EXPECT_EQ(rows[99].MultiMileStoneBonusType.size(), 4u);
  // Early stages come quickly: the first five within the first ten levels' stars.
  EXPECT_LE(rows[5].NeedStars, 30 * 3);
}

TEST_F(ProgressionDataTest, ChaptersAndLandmarks) {
  const auto& chapters = CsvWorldTripChapterMgr::Ins().mModelArray;
  const auto& landmarks = data::CsvLandMarkMgr::Ins().mModelArray;
  ASSERT_FALSE(chapters.empty());
  EXPECT_GE(chapters[0].GetContentCount(), 4);
  std::vector<int32_t> ends;
  int32_t next = 1;
  for (size_t c = 0; c < chapters.size(); ++c) {
    const auto& chapter = chapters[c];
    SCOPED_TRACE(chapter.chapter_name);
    EXPECT_EQ(chapter.chapter_id, int32_t(c) + 1);
    EXPECT_EQ(chapter.start_lv, next);
    EXPECT_EQ(chapter.contain_lv, chapter.end_lv - chapter.start_lv + 1);
    next = chapter.end_lv + 1;
    ends.push_back(chapter.end_lv);
    std::vector<const data::CsvLandMark*> own;
    for (const auto& landmark : landmarks)
      if (landmark.chapter_info == chapter.chapter_id) own.push_back(&landmark);
    EXPECT_EQ(int32_t(own.size()), chapter.landmark_amount);
    EXPECT_GE(own.size(), 2u);
    EXPECT_LE(own.size(), 4u);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.back()->condition_global, chapter.end_lv);  // the last landmark stands on the chapter's end
    for (size_t k = 0; k < own.size(); ++k) {
      EXPECT_EQ(own[k]->condition_global, chapter.start_lv + own[k]->chapter_lv - 1);
      if (k > 0) EXPECT_GE(own[k]->chapter_lv - own[k - 1]->chapter_lv, 2);
    }
  }
  int32_t previous = 0;
  for (size_t i = 0; i < landmarks.size(); ++i) {
    EXPECT_EQ(landmarks[i].landmark_id, int32_t(i) + 1);
    EXPECT_EQ(landmarks[i].condition_lv, landmarks[i].condition_global - previous);
    previous = landmarks[i].condition_global;
  }
  // The chapter map of the other home ends its chapters on the same levels.
  data::GameInstance::Instance().GameAsset =
      engine::Assets::Instance().Load<data::GameAsset>(data::GameAsset::kAddress);
  EXPECT_EQ(data::GameInstance::Instance().ChapterFinalLevels(), ends);
}

TEST_F(ProgressionDataTest, EveryLandmarkAndCityHasAPictureOfItsOwn) {
  std::vector<std::string> addresses{"Location0"};
  for (const auto& chapter : CsvWorldTripChapterMgr::Ins().mModelArray)
    addresses.push_back("Location" + std::to_string(chapter.chapter_id));
  for (const auto& landmark : data::CsvLandMarkMgr::Ins().mModelArray)
    addresses.push_back("Landmark" + std::to_string(landmark.landmark_id));
  std::set<std::string> art;
  for (const auto& address : addresses) {
    const std::string picture = TripPicture(address);
    ASSERT_FALSE(picture.empty()) << address;
    EXPECT_TRUE(std::filesystem::exists(AssetDir() / "art" / (picture + ".svg"))) << address << " " << picture;
    EXPECT_TRUE(art.insert(picture).second) << picture << " is used twice";
  }
}

// The map, its home card and the landmark dialog show a landmark by its name from the table, through the
// translations: each name is a translation key of its own. So are the chapters' names.
TEST_F(ProgressionDataTest, EveryLandmarkAndPictureSetNameIsTranslated) {
  data::GameInstance::Instance().GameAsset =
      engine::Assets::Instance().Load<data::GameAsset>(data::GameAsset::kAddress);
  const auto& texts = data::GameInstance::Instance().GameAsset->MultilingualTextDatas;
  for (const auto& landmark : data::CsvLandMarkMgr::Ins().mModelArray)
    EXPECT_TRUE(texts.Contains(landmark.landmark_name)) << landmark.landmark_name;
  // The chapters' names, on their city titles and in the city-complete dialog, likewise.
  for (const auto& chapter : CsvWorldTripChapterMgr::Ins().mModelArray)
    EXPECT_TRUE(texts.Contains(chapter.chapter_name)) << chapter.chapter_name;
  // The picture sets' names, on the themes tab and in the milestones, likewise.
  std::ifstream catalogue(AssetDir() / "settings" / "tile_catalogue.json");
  const auto sets = nlohmann::json::parse(catalogue).at("TileBase");
  ASSERT_FALSE(sets.empty());
  for (const auto& set : sets) EXPECT_TRUE(texts.Contains(set.at("Name").get<std::string>())) << set.at("Name");
}

}  // namespace
}  // namespace progression
