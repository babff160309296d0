// Splitting a script line into its command and words.
#include "script.h"

namespace drive {

ParsedLine ParseLine(std::string_view text, int lineNumber) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    if (i >= text.size()) break;
    // Only the first word can open a comment; in "tap #3" the second word stays "#3".
    if (words.empty() && text[i] == '#') break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '"') {
          // A doubled quote adds one quote and the word goes on, so "a ""b""" gives a "b"; a lone
          // quote ends the word, and "" alone is an empty word.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            word += '"';
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        word += text[i++];
      }
      if (!closed) return {std::nullopt, "unclosed quote"};
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') word += text[i++];
    }
    words.push_back(std::move(word));
  }
  if (words.empty()) return {};
  Command c{lineNumber, words.front(), {words.begin() + 1, words.end()}};
  return {std::move(c), {}};
}

}  // namespace drive
