// The driver's script: one command a line, words split on blanks, a word with blanks written in double quotes
// (a quote inside one doubled), '#' at the start of a line for a comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

struct Command {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

// The words of one line; nothing for a blank or comment line; an error text for an unclosed quote.
struct ParsedLine {
  std::optional<Command> command;
  std::string error;
};
ParsedLine ParseLine(std::string_view text, int lineNumber);

}  // namespace drive
