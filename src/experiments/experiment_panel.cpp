/*
 * Lists the opened experiments in an ImGui view and turns clicks into changes of their groups.
 * ReloadExperiments takes shared pointers to the client's records, OnDraw reads them afresh in
 * each frame, and its buttons lead to CancelForceGroup, ForceGroup and AskToClear. These edit the
 * records through the client or its helpers. Cancelling and clearing rebuild the list, while
 * forcing leaves it alone because the row already points at the changed record.
 */
#include "experiments/experiment_panel.h"

#include <fmt/format.h>
#include <imgui.h>

#include "experiments/client/group_assignment.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_model.h"

namespace experiments {

namespace {

// Valid for groups 0 to 26: 3 gives 'A' + 3 - 1 = 'C', and 0 has no letter, so it shows a dash.
std::string Letter(ExperimentGroup group) {
  if (group == ExperimentGroup::Invalidate) return "-";
  return std::string(1, char('A' + int32_t(group) - 1));
}

// The client hands its records out read-only; the panel is the one place that edits them, as the client's own
// developer tool.
template <class T>
std::shared_ptr<T> Editable(const IExperiment& experiment) {
  // Matches by address, not by name or id, and the dynamic cast gives null when the record is of
  // the other kind, so callers can probe one type after the other.
  for (const auto& e : ExperimentClient::GetAllOpenedExperiments())
    if (e.get() == &experiment) return std::const_pointer_cast<T>(std::dynamic_pointer_cast<const T>(e));
  return nullptr;
}

}  // namespace

void ExperimentPanel::ReloadExperiments() {
  rows_.clear();
  for (auto& e : ExperimentClient::GetAllOpenedExperiments()) rows_.push_back({e});
}

std::string ExperimentPanel::GroupLine(const IExperiment& e) {
  return fmt::format("当前分组:{}【分组数：{}】【来源:{}】", Letter(e.Group()), e.GroupCount(),
                     GroupSourceText(e.GroupSource()));
}

void ExperimentPanel::CancelForceGroup(const IExperiment& experiment) {
  // The record's type picks the helper: the local cast is tried first and yields null for a remote
  // record, which then reaches the second branch.
  if (auto local = Editable<LocalExperiment>(experiment)) {
    LocalExperimentHelper::ClearForceGroup(*local);
  } else if (auto remote = Editable<RemoteExperiment>(experiment)) {
    RemoteExperimentHelper::ClearForceGroup(*remote);
  }
  debug::DebugBox::Alert("操作成功！", debug::MessageType::Info);
  ReloadExperiments();
}

void ExperimentPanel::ForceGroup(const IExperiment& experiment, int32_t group) {
  // Choosing the group already in effect forces nothing, so a drawn group keeps its source.
  if (group == int32_t(experiment.Group())) return;
  ExperimentClient::SwitchExperimentIntoGroupForce(experiment.Name(), ExperimentGroup(group), true);
  // The source is read after the switch: a distributed group outranks a forced one, so the player
  // is told that the change has no effect for now.
  if (experiment.GroupSource() == GroupSource::DistributeGroup)
    debug::DebugBox::Alert("切换分组已成功，但当前分组来源为更高优先级的远程下发，目前将无法生效。",
                           debug::MessageType::Info);
}

void ExperimentPanel::AskToClear(const IExperiment& experiment) {
  // The name is copied because the callback runs later, when the reference may no longer be valid.
  // The callback also holds this panel, which must still exist when it runs.
  const std::string name = experiment.Name();
  debug::MessageSlice slice(debug::MessageType::Warning,
                            "请注意:执行此操作将会清除该游戏实验分组存档数据.并且不会真正移除实验，实验将在下次游戏启"
                            "动时重新创建分组信息(如需移除实验，请前往DebugBox/实验/设置)。是否继续",
                            "继续", [this, name] {
                              ExperimentClient::CloseExperiment(name);
                              // Must follow the close, or the rebuilt list would still contain the
                              // removed experiment.
                              ReloadExperiments();
                              debug::DebugBox::Alert("清除实验存档成功!", debug::MessageType::Info);
                            });
  slice.AddMenu("取消");
  debug::DebugBox::Message(std::move(slice));
}

void ExperimentPanel::OnDraw() {
  if (!ExperimentClient::IsInitialized()) {
    ImGui::TextUnformatted("分组实验还未初始化成功...");
    return;
  }
  if (rows_.empty()) {
    ImGui::TextUnformatted("分组实验为空...");
    return;
  }
  ImGui::BeginChild("##experiments", {0, 0}, false);
  // Rows read the records live, so a change made elsewhere shows at once; the list is copied because an action
  // may rebuild it.
  const auto rows = rows_;
  for (const ExperimentModel& row : rows) {
    const IExperiment& e = *row.experiment;
    // The rows repeat the same button labels, and ImGui tells widgets apart by label, so the
    // experiment id keeps their clicks separate.
    ImGui::PushID(e.Id());
    ImGui::Dummy({5, 1});
    ImGui::SameLine(0, 0);
    ImGui::BeginGroup();
    const bool remote = e.ExperimentMode() == ExperimentMode::Remote;
    ImGui::TextUnformatted(("实验名:" + e.Name()).c_str());
    // The mode column starts at 300 pixels, or 10 past a longer name: a name 350 wide puts it at
    // 360.
    ImGui::SameLine(std::max(300.f, ImGui::GetItemRectSize().x + 10));
    ImGui::TextUnformatted(remote ? "远程" : "本地");
    ImGui::TextUnformatted(("实验Id:" + std::to_string(e.Id())).c_str());
    ImGui::TextUnformatted(GroupLine(e).c_str());
    if (remote) {
      ImGui::SameLine();
      if (ImGui::SmallButton("配置详情"))
        if (auto r = std::dynamic_pointer_cast<const RemoteExperiment>(row.experiment))
          debug::DebugBox::Alert("配置详情为:" + r->GetEntriesDesc(), debug::MessageType::Info);
    }
    if (e.GroupSource() == GroupSource::ForceGroup) {
      ImGui::SameLine();
      if (ImGui::SmallButton("取消强制分组")) CancelForceGroup(e);
    }
    ImGui::TextUnformatted("强制切换分组为:");
    for (int32_t g = 1; g <= e.GroupCount(); ++g) {
      ImGui::SameLine();
      // Recomputed from the record in each frame. With group 2 in effect, ticking C calls
      // ForceGroup with 3, while unticking B leaves `on` false and changes nothing.
      bool on = int32_t(e.Group()) == g;
      if (ImGui::Checkbox(Letter(ExperimentGroup(g)).c_str(), &on) && on) ForceGroup(e, g);
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("清除实验存档")) AskToClear(e);
    ImGui::EndGroup();
    ImGui::Separator();
    ImGui::PopID();
  }
  // Read before EndChild, because ImGui's scroll getters answer for the current window.
  scroll_ = {ImGui::GetScrollX(), ImGui::GetScrollY()};
  ImGui::EndChild();
}

}  // namespace experiments
