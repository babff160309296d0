// FeedBack: the contact-us mail (level, device, version and the experiment string) and the analytics user property
// "game_model" that carries the experiment groups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

struct FeedBack {
  // Opens the mail composer (subject may be empty) and sends "settings_btncontactus".
  static void OnContactUs(int32_t level, std::string_view subject = {});
  // The experiment string for a level.
  static std::string Experions(int32_t level);
  static std::string GetExpGroup();
  static std::string GetAllExpGroupDistribution();
  // Sets "game_model".
  static void GetGameRemote();
  // Reads the reporting letters of exp_23 and exp_26 and does nothing further with them.
  static void GetExpstring();

  // The mail's address: "mailto:", the support address, then the subject and body percent-encoded.
  static std::string MailAddress(std::string_view subject, std::string_view body);
  // The mail's body for a level.
  static std::string MailBody(int32_t level);
  // The support address from assets/settings/feedback.json; empty when it is missing.
  static std::string SupportMail();
};

// RFC 3986 percent-encoding: everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view text);

}  // namespace services
