// The game's key-event tracker: its rules, its record of counts and achievements, and the counting that the
// analytics module's every event runs through.
#include "services/core_events.h"

#include <fmt/format.h>

#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/json.h"
#include "services/analysis/analysis.h"
#include "services/analysis_util.h"
#include "services/framework/service_locator.h"
#include "services/framework/utilities.h"

namespace services {

using framework::TimeUtil;

namespace {

// An empty text counts as blank too, which is what lets IntOr0 accept a cell that the number fills
// to its end.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Only a whole cell counts as a number, with blanks allowed around it: "12 " gives 12, while
// "12x", an empty cell and "3000000000" (beyond 32 bits) all give 0.
int32_t IntOr0(const std::string& cell) {
  try {
    size_t used = 0;
    const long long value = std::stoll(cell, &used);
    if (Blank(cell.substr(used)) && value >= INT32_MIN && value <= INT32_MAX) return int32_t(value);
  } catch (const std::logic_error&) {  // no number, or one beyond a long long
    return 0;
  }
  return 0;
}

}  // namespace

// --- rules -------------------------------------------------------------------------------------------------------

EventGroup CoreEventCondition::Parse(const data::Cells& cells) {
  EventGroup group;
  if (!cells.empty()) group.AcEventName = cells[0];
  if (cells.size() > 1) group.MaxTime = IntOr0(cells[1]);
  // Example: the cells "ac", "24", "level", "3", "ad" make a group of 24 hours that needs 3 of
  // "level" and 0 of "ad". A blank name ends the list even if filled pairs follow it.
  for (size_t i = 2; i < cells.size(); i += 2) {
    if (Blank(cells[i])) break;
    // A last name without its count needs 0 of that event.
    group.EventList.push_back({cells[i], i + 1 < cells.size() ? IntOr0(cells[i + 1]) : 0});
  }
  return group;
}

// Must follow every change of DataList: SendCore looks only at this set, so a name missing from it
// is dropped before it is counted.
void CoreEventCondition::RebuildEventSet() {
  EventSet.clear();
  for (const auto& group : DataList)
    for (const auto& condition : group.EventList) EventSet.insert(condition.EventName);
}

std::string CoreEventCondition::ToString() const {
  std::string out = "[";
  for (const auto& group : DataList) {
    if (out.size() > 1) out += ", ";
    out += fmt::format("{{AcEventName:{}, MaxTime:{}, EventList:[", group.AcEventName, group.MaxTime);
    for (size_t i = 0; i < group.EventList.size(); ++i)
      out += fmt::format("{}{}={}", i ? ", " : "", group.EventList[i].EventName, group.EventList[i].EventTimes);
    out += "]}";
  }
  return out + "]";
}

std::unique_ptr<CoreEventCondition> LoadBuiltInCoreEventCondition() {
  auto& app = engine::Application::Current();
  auto text = app.Environment().Read(app.Options().assetDir / "jsondata" / "CoreEventCondition.json");
  if (!text) return nullptr;
  auto parsed = engine::FromJson<CoreEventCondition>(*text);
  if (!parsed.IsOk()) {
    if (parsed.IsError()) engine::LogError("engine", "CoreEventCondition.json: {}", parsed.Error());
    return nullptr;
  }
  return std::make_unique<CoreEventCondition>(std::move(*parsed));
}

// --- record ------------------------------------------------------------------------------------------------------

CoreEventRecord::CoreEventRecord() : StartDateTime(TimeUtil::UtcNow()) {}

int32_t CoreEventRecord::Count(const std::string& eventName) const {
  auto it = CoreDict.Dictionary().find(eventName);
  return it == CoreDict.Dictionary().end() ? 0 : it->second;
}

double CoreEventRecord::EventTime() const { return TimeUtil::HoursSince(StartDateTime); }

// The time point and the set are not among the recorded fields; their text and list copies are,
// and are refreshed here.
void CoreEventRecord::BeforeWrite() {
  StartDateTimeString = TimeUtil::FormatInvariant(StartDateTime);
  CoreDict.BeforeWrite();
  AcedEventList.assign(AcedEventSet.begin(), AcedEventSet.end());
}

void CoreEventRecord::AfterRead() {
  CoreDict.AfterRead();
  AcedEventSet = {AcedEventList.begin(), AcedEventList.end()};
  // A start time that cannot be parsed leaves the one the constructor took, so the hours then run
  // from now.
  if (auto start = TimeUtil::ParseInvariant(StartDateTimeString)) StartDateTime = *start;
}

void CoreEventRecord::TrySendEvent(const std::vector<EventGroup>& groups) {
  const double hours = EventTime();
  for (const auto& group : groups) {
    // The limit itself is still inside: with MaxTime 24 a group can fire at 24.0 hours but not at
    // 24.1.
    if (IsAced(group.AcEventName) || hours > group.MaxTime) continue;
    // A group without conditions counts as met, so it fires on the first counted event within its
    // hours.
    bool met = true;
    for (const auto& condition : group.EventList) met = met && CheckEvent(condition);
    if (!met) continue;
    // Marked before it is sent: if the achievement comes back through the analytics module into
    // SendCore, the inner pass skips this group instead of sending it again.
    AcedEventSet.insert(group.AcEventName);
    engine::LogInfo("engine", "{0} IsAced {1}", group.AcEventName, IsAced(group.AcEventName));
    std::vector<analysis::EventParameter> parameters;
    for (const auto& condition : group.EventList)
      parameters.emplace_back(condition.EventName, int64_t(Count(condition.EventName)));
    AnalysisUtil::Instance().SendEvent(group.AcEventName, parameters);
  }
}

// --- tracker -----------------------------------------------------------------------------------------------------

// One write at a time, and never an older copy over a newer one.
struct CoreEvents::RecordWriter {
  std::shared_ptr<engine::Env> env;
  engine::Path file;
  std::mutex mutex;
  uint64_t written = 0;  // the generation the file holds

  engine::IoResult Write(uint64_t generation, const std::string& text) {
    std::lock_guard lock(mutex);
    // Example: a worker holds the text of generation 4 while a flush writes generation 5. When the
    // worker gets the lock, 4 <= 5 holds, so it leaves the newer file alone and reports success.
    if (generation <= written) return engine::IoResult::Ok();
    auto result = env->WriteAtomic(file, text);
    // Raised only on success, so a failed generation can be tried again.
    if (result) written = generation;
    return result;
  }
};

CoreEvents::CoreEvents() = default;
CoreEvents::~CoreEvents() = default;

// Throws until Start has made the storage; SendCore asks for the rules first, so it cannot be used
// before Start either.
CoreEventCondition& CoreEvents::RunTimeCoreEventCondition() {
  if (!CoreEventConditionStorage) throw std::logic_error("the key-event tracker's rules are made by its start");
  return CoreEventConditionStorage->Data();
}

void CoreEvents::Start() {
  Analysis = framework::K::Resolve<analysis::IAnalysis>();
  CoreEventConditionStorage = std::make_unique<data::AssetObjectStorage<CoreEventCondition>>(
      "CoreEventCondition_1", [this]() -> std::unique_ptr<CoreEventCondition> {
        // A copy, so ConfiguredCondition stays as it was. AfterRead fills EventSet for rules read
        // from a file; rules made here need it done by hand.
        auto made = ConfiguredCondition ? std::make_unique<CoreEventCondition>(*ConfiguredCondition)
                                        : std::make_unique<CoreEventCondition>();
        made->RebuildEventSet();
        return made;
      });
  CoreEventConditionStorage->Save();
  engine::LogInfo("engine", "CoreEventConditionStorage.Data.Value : {0}", RunTimeCoreEventCondition().ToString());
  (void)RunTimeCoreEventRecord();
  // Without an analytics module only direct calls of SendCore are counted.
  if (Analysis)
    Analysis->OnSendEvent().Add(
        lifetime_, [this](const void* sender, const analysis::EventInfo& info) { FilterEvent(sender, info); });
  auto& app = engine::Application::Current();
  // The writer must exist before the loop starts, since the loop uses it without a check. From
  // here on FlushRecord goes through it as well, so that its lock orders the two.
  writer_ = std::make_shared<RecordWriter>();
  writer_->env = app.Options().env;
  writer_->file = data::StoragePath(CoreEventRecordStorage.Key());
  app.OnFocusChanged.Add(lifetime_, [this](bool focused) {
    if (!focused) FlushRecord();
  });
  app.OnQuitting.Add(lifetime_, [this] { FlushRecord(); });
  engine::Start(lifetime_, WriteLoop());
}

void CoreEvents::Destroy() {
  // Flushed before the lifetime ends, because ending it stops the loop that would have written the
  // pending changes.
  FlushRecord();
  lifetime_.EndAll();
}

void CoreEvents::FilterEvent(const void*, const analysis::EventInfo& info) { SendCore(info.EventName); }

void CoreEvents::SendCore(const std::string& eventName) {
  auto& rules = RunTimeCoreEventCondition();
  if (!rules.Contains(eventName)) return;
  auto& record = RunTimeCoreEventRecord();
  // Names are only added to this set while counting, so a changed size below means that at least
  // one group fired.
  const size_t aced = record.AcedEventSet.size();
  record.RecordEvent(eventName);
  record.TrySendEvent(rules.DataList);
  // Raised before the flush, which would otherwise find nothing new to write.
  ++changes_;
  // An achievement sent is on disk before the frame goes on, so that it is never sent again.
  if (record.AcedEventSet.size() != aced) FlushRecord();
}

void CoreEvents::Save() {
  // Counted as a change even if no event came, so that edits made directly on the record are
  // written too.
  ++changes_;
  FlushRecord();
  if (CoreEventConditionStorage) CoreEventConditionStorage->Save();
}

void CoreEvents::FlushRecord() {
  if (changes_ == saved_) return;
  if (!writer_) {  // not started: no write can be under way
    if (CoreEventRecordStorage.Save()) saved_ = changes_;
    return;
  }
  auto text = CoreEventRecordStorage.TextToSave();
  if (!text) return;
  // Text and number are taken together, with no wait between them, so the number names exactly the
  // state in the text.
  const uint64_t generation = changes_;
  engine::LogInfo("Storage", "Save: {}", *text);
  const auto result = writer_->Write(generation, *text);
  Written(generation, result.ok, result.error);
}

void CoreEvents::Written(uint64_t generation, bool ok, const std::string& error) {
  if (ok) {
    // A worker's result can arrive after a later flush has finished; the larger number keeps
    // saved_ from going back. On failure saved_ stays behind, so the write loop tries again.
    saved_ = std::max(saved_, generation);
    return;
  }
  data::detail::ReportSaveFailure(CoreEventRecordStorage.Key(), error);
}

engine::Task<> CoreEvents::WriteLoop() {
  constexpr float kRetrySeconds = 1.f;  // after a failed write, so that a full disk is not hit every frame
  for (;;) {
    // Waiting for the end of the frame turns all the counts of one frame into one write.
    co_await engine::EndOfFrame();
    if (changes_ == saved_) continue;
    auto text = CoreEventRecordStorage.TextToSave();
    if (!text) {  // unreadable at load: left as it is for the run
      saved_ = changes_;
      continue;
    }
    // Kept across the wait, as more events may be counted meanwhile. If generation 7 is written
    // while changes_ reaches 9, saved_ becomes 7 and a later pass writes 9.
    const uint64_t generation = changes_;
    engine::LogInfo("Storage", "Save: {}", *text);
    // The job owns its text and a share of the writer and never touches the tracker, so it can
    // finish after the tracker is gone.
    const auto result = co_await engine::Worker(
        [writer = writer_, generation, text = std::move(*text)] { return writer->Write(generation, text); });
    Written(generation, result.ok, result.error);
    if (!result.ok) co_await engine::RealSeconds(kRetrySeconds);
  }
}

}  // namespace services
