// The feedback mail and the experiment string that support and analytics read.
#include "services/feed_back.h"

#include <sys/utsname.h>

#include "base/dispatch/main_thread_context.h"
#include "board/player_ability_manager.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "device/url_opener.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/json.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_model.h"
#include "experiments/experiment_switches.h"
#include "services/analysis/network_watcher.h"
#include "services/analysis_util.h"

namespace services {

namespace {

// The dash takes several bytes in UTF-8, so the rule is built by appending a string 17 times; the
// fill constructor of std::string repeats only a single char.
const std::string kRule = [] {
  std::string rule;
  for (int i = 0; i < 17; ++i) rule += "\u2014";
  return rule;
}();

std::string SystemDescription() {
  utsname name{};
  if (uname(&name) != 0) return "Unknown";
  return std::string(name.sysname) + " " + name.release;
}

}  // namespace

// Works byte by byte, so a multi-byte UTF-8 character becomes one escape per byte: "é" (C3 A9)
// gives "%C3%A9". A space gives "%20" and a line break "%0A".
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: with a signed char, bytes from 0x80 up would be negative and c >> 4
  // would index before kHex.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Level 37 starts the string with "l0037_", followed by the ability string. The group parts bring
// their own leading "_", so no separator is added before them.
std::string FeedBack::Experions(int32_t level) {
  // level + 10000 without its first digit: 37 gives 0037, 12345 gives 2345.
  const std::string shifted = std::to_string(int64_t(level) + 10000);
  return "l" + shifted.substr(1) + "_" + board::PlayerAbilityManager::Instance().GetSendAbilityString() +
         GetExpGroup() + GetAllExpGroupDistribution();
}

// Only a flag of exactly 1 adds a part, with 23 always ahead of 26; the result is empty when
// neither is set.
std::string FeedBack::GetExpGroup() {
  std::string out;
  if (experiments::Exp23ZenMode::Instance().mExp23Flag == 1) out += "_23" + experiments::Exp23ZenMode::Exp23();
  if (experiments::LocalExp26::Instance().flag == 1) out += "_26" + experiments::LocalExp26::Exp26();
  return out;
}

std::string FeedBack::GetAllExpGroupDistribution() {
  std::string out;
  for (const auto& experiment : experiments::ExperimentClient::GetAllOpenedExperiments()) {
    // Only the text after the last "_" is kept, so a name such as "exp_shop_12" contributes "_12"
    // and then its group. A name without "_" is used whole.
    const std::string name = experiment->Name();
    const auto at = name.rfind('_');
    out += "_" + (at == std::string::npos ? name : name.substr(at + 1)) +
           experiments::ExperimentUtil::ToSingle(experiment->Group());
  }
  return out;
}

// Sends the same group text that ends the string from Experions, without the level and ability
// parts.
void FeedBack::GetGameRemote() {
  AnalysisUtil::Instance().SetUserProperty("game_model", GetExpGroup() + GetAllExpGroupDistribution());
}

void FeedBack::GetExpstring() {
  (void)experiments::Exp23ZenMode::Exp23();
  (void)experiments::LocalExp26::Exp26();
}

// Reads the settings file again on each call. A missing file, malformed JSON, a root that is not
// an object, or an absent or non-string entry all give an empty string, which leaves the recipient
// in MailAddress blank.
std::string FeedBack::SupportMail() {
  auto& app = engine::Application::Current();
  auto text = app.Environment().Read(app.Options().assetDir / "settings" / "feedback.json");
  if (!text) return {};
  auto parsed = engine::ParseJson(*text);
  if (!parsed.IsOk() || parsed->GetKind() != engine::Value::Kind::Object) return {};
  const engine::Value* mail = parsed->Find("SupportMail");
  return mail && mail->GetKind() == engine::Value::Kind::String ? mail->Text() : std::string();
}

// Returns plain text with real line breaks; MailAddress does the escaping, so escaping here as
// well would encode it twice.
std::string FeedBack::MailBody(int32_t level) {
  using data::MultilingualExtension;
  std::string body;
  auto line = [&](std::string_view text) {
    body += text;
    body += '\n';
  };
  line("");
  line("*** " + MultilingualExtension::ToMultilingual("Write your Feedback below"));
  // Leaves room for the player's text above the section that must be kept.
  for (int i = 0; i < 4; ++i) line("");
  line(kRule);
  line("*** " + MultilingualExtension::ToMultilingual("DO NOT DELETE THIS SECTION!"));
  line("");
  line("Your Device  : Desktop (simulated phone) ");
  line("Your System  : " + SystemDescription());
  line("Your Version : " + base::dispatch::AppRuntime::ApplicationVersion() + "(" + Experions(level) + ")");
  // Without a client id the label stays and its value is blank.
  line("User Id      : " + analysis::ApplicationExtension::GetClientId().value_or(""));
  line(kRule);
  return body;
}

std::string FeedBack::MailAddress(std::string_view subject, std::string_view body) {
  // Subject and body are escaped: as they stand they could end the address or add fields of their own.
  return "mailto:" + SupportMail() + "?subject=" + PercentEncode(subject.empty() ? "Feedback By Tanglet" : subject) +
         "&body=" + PercentEncode(body);
}

void FeedBack::OnContactUs(int32_t level, std::string_view subject) {
  data::PlayerConfig::Run().IsEmailing = true;
  // The event carries the stored level, while the mail body uses the level passed in by the
  // caller.
  AnalysisUtil::Instance().send_settings_btncontactus(data::PlayerConfig::GetLevel());
  const std::string address = MailAddress(subject, MailBody(level));
  // With no opener registered, nothing is opened and the address is only logged.
  if (auto* opener = engine::Application::Current().Service<device::UrlOpener>()) opener->Open(address);
  engine::LogInfo("engine", "mail {}", address);
}

}  // namespace services
