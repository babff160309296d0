// The game glue's tests: the framework installed on the desktop stand-ins, with every event the analytics module
// sends recorded as its name and its own parameters (the module's appended ones left out).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analytics_fixture.h"

namespace services::testing {

struct HeardEvent {
  std::string name;
  std::vector<std::pair<std::string, analysis::EventValue>> params;
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : params) keys.push_back(k);
    return keys;
  }
  const analysis::EventValue& At(const std::string& key) const {
    for (const auto& [k, v] : params)
      if (k == key) return v;
    throw std::out_of_range("no parameter " + key);
  }
};

class GameServicesTest : public AnalyticsTest {
 protected:
  // Ready analytics with a recorder on its events.
  analysis::AnalysisModule& Listen(std::optional<std::string> device = std::nullopt) {
    auto& module = Ready(std::move(device));
    Record(module);
    return module;
  }
  // Records every event the module sends from now on.
  void Record(analysis::AnalysisModule& module) {
    module.OnSendEvent().Add(listen_, [this](const void*, const analysis::EventInfo& info) {
      HeardEvent e{info.EventName, {}};
      for (const auto& p : info.Parameters)
        if (!p.Key.starts_with("lib_")) e.params.emplace_back(p.Key, p.Value);
      heard.push_back(std::move(e));
    });
  }
  std::vector<HeardEvent> Heard(const std::string& name) const {
    std::vector<HeardEvent> out;
    for (const auto& e : heard)
      if (e.name == name) out.push_back(e);
    return out;
  }
  // The one event of that name heard since the last Clear.
  HeardEvent Only(const std::string& name) const {
    auto found = Heard(name);
    if (found.size() != 1) throw std::logic_error(name + " heard " + std::to_string(found.size()) + " times");
    return found[0];
  }

  std::vector<HeardEvent> heard;

 private:
  engine::Lifetime listen_;
};

}  // namespace services::testing
