// GermanNumbers: while it lives, the C library's numbers and the C++ global locale use a decimal comma, as they
// would on a phone set to German. When the system has no German locale it builds one (numbers only).
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

namespace tanglet::testing {

class GermanNumbers {
 public:
  GermanNumbers() : previousCpp_(std::locale()) {
    previousC_ = std::setlocale(LC_NUMERIC, nullptr);
    active_ = TrySystem() || TryBuilt();
    std::locale::global(std::locale(std::locale::classic(), new Comma));
  }
  ~GermanNumbers() {
    std::locale::global(previousCpp_);
    std::setlocale(LC_NUMERIC, previousC_.c_str());
    if (usedBuilt_) ::unsetenv("LOCPATH");
  }
  GermanNumbers(const GermanNumbers&) = delete;
  GermanNumbers& operator=(const GermanNumbers&) = delete;

  // The C library writes 0,5 for 0.5.
  bool Active() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    return active_ && std::string(buffer) == "0,5";
  }

 private:
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };

  static bool TrySystem() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
      if (std::setlocale(LC_NUMERIC, name)) return true;
    return false;
  }

  // Built once a test run and removed when it ends.
  static const std::filesystem::path& BuiltFolder() {
    struct Built {
      std::filesystem::path folder;
      ~Built() {
        if (!folder.empty()) std::filesystem::remove_all(folder);
      }
    };
    static const Built built{[] {
      char pattern[] = "/tmp/tanglet-locale-XXXXXX";
      if (!::mkdtemp(pattern)) return std::filesystem::path();
      const std::filesystem::path folder = pattern;
      std::ofstream(folder / "source") << "LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n";
      const std::string command = "localedef -c -i " + (folder / "source").string() + " -f UTF-8 " +
                                  (folder / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
      [[maybe_unused]] const int status = std::system(command.c_str());  // warns of the categories left out
      return folder;
    }()};
    return built.folder;
  }

  bool TryBuilt() {
    if (BuiltFolder().empty()) return false;
    ::setenv("LOCPATH", BuiltFolder().c_str(), 1);
    usedBuilt_ = true;
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }

  std::locale previousCpp_;
  std::string previousC_;
  bool usedBuilt_ = false;
  bool active_ = false;
};

}  // namespace tanglet::testing
