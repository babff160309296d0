// The extension's JSON reader, one character at a time over the text's UTF-16 code units.
#include "services/extensions/json_client.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace services::extensions {

// Turns a UTF-8 text into a tree of JsonNode values by recursive descent and looks up members in
// the result. Deserialize converts the text to UTF-16, then a Parser walks it with one cursor,
// at_, which its methods share. NextToken classifies what comes next and ParseByToken picks the
// method that reads it, so the two must agree on who steps over the first character. A stray word
// or a broken member becomes an absent node that makes the enclosing array or object absent too,
// while reading a character past the end throws.
const JsonNode* JsonNode::Find(std::u16string_view key) const {
  const Object* object = AsObject();
  if (!object) return nullptr;
  for (size_t i = 0; i < object->keys.size(); ++i)
    if (object->keys[i] == key) return &object->values[i];
  return nullptr;
}

namespace {

// A byte that starts no sequence, or whose sequence is cut off by the end of the text, becomes
// U+FFFD and only that one byte is skipped.
std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = utf8[i];
    char32_t code = 0xFFFD;
    size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c >> 5) == 6 && i + 1 < utf8.size()) {
      code = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      length = 2;
    } else if ((c >> 4) == 14 && i + 2 < utf8.size()) {
      code = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      length = 3;
    } else if ((c >> 3) == 30 && i + 3 < utf8.size()) {
      code = ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) | (utf8[i + 3] & 0x3F);
      length = 4;
    }
    i += length;
    // Code points above the 16-bit range need two units. U+1F600 leaves 0xF600 after the
    // subtraction: the upper bits 0x3D give D83D and the lower ten bits 0x200 give DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += char16_t(0xD800 + (code >> 10));
      out += char16_t(0xDC00 + (code & 0x3FF));
    } else {
      out += char16_t(code);
    }
  }
  return out;
}

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
// Structural characters end a word as blanks do, so "true]" yields the word "true" and leaves the
// bracket for the next token.
bool IsWordBreak(char16_t c) {
  return IsWhiteSpace(c) || std::u16string_view(u"{}[],:\"").find(c) != std::u16string_view::npos;
}
bool IsHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// The permissive number forms: blanks cannot occur inside a word, so what is left is a sign before or after,
// parentheses, the currency sign and the number itself.
std::optional<std::string> Unsigned(std::u16string_view word, bool& negative) {
  std::string body;
  for (char16_t c : word) {
    if (c == u'\u00A4') continue;  // the invariant currency sign
    if (c > 0x7F) return std::nullopt;
    body += char(c);
  }
  negative = false;
  if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
    negative = true;
    body = body.substr(1, body.size() - 2);
  }
  int signs = 0;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
    // Toggles instead of assigning, so that the sign combines with the one parentheses have
    // already set.
    negative = negative != (body.front() == '-');
    body.erase(0, 1);
    ++signs;
  }
  if (!body.empty() && (body.back() == '-' || body.back() == '+')) {
    negative = negative != (body.back() == '-');
    body.pop_back();
    ++signs;
  }
  // One sign at most, before or after: "5-" reads as -5, while "-5-" and a lone "-" are refused
  // and their callers return 0.
  if (signs > 1 || body.empty()) return std::nullopt;
  return body;
}

// Gives 0 for a word that is no whole number or does not fit 64 signed bits, so a bad number is
// still a number and not an absent node.
int64_t ParseLong(std::u16string_view word) {
  bool negative = false;
  auto body = Unsigned(word, negative);
  if (!body) return 0;
  uint64_t magnitude = 0;
  for (char c : *body) {
    if (c < '0' || c > '9') return 0;
    // Tests before multiplying, because the unsigned product would wrap silently and look like a
    // valid smaller number.
    if (magnitude > (UINT64_MAX - uint64_t(c - '0')) / 10) return 0;
    magnitude = magnitude * 10 + uint64_t(c - '0');
  }
  // The negative side reaches one further than the positive. Negating in unsigned arithmetic lets
  // the lowest int64_t through without a signed overflow.
  if (negative) return magnitude <= uint64_t(INT64_MAX) + 1 ? int64_t(0 - magnitude) : 0;
  return magnitude <= uint64_t(INT64_MAX) ? int64_t(magnitude) : 0;
}

double ParseDouble(std::u16string_view word) {
  bool negative = false;
  auto body = Unsigned(word, negative);
  if (!body) return 0;
  // Digits, one optional point, an optional exponent: nothing else.
  size_t at = 0, digits = 0;
  const std::string& s = *body;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at, ++digits;
  if (at < s.size() && s[at] == '.') {
    ++at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at, ++digits;
  }
  // Digits may stand on either side of the point, so "1." and "-.5" pass, but a point alone does
  // not.
  if (digits == 0) return 0;
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    size_t exponent = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at, ++exponent;
    if (exponent == 0) return 0;
  }
  // The whole word must have matched. This keeps out what strtod would accept by itself, such as
  // hexadecimal forms, and a numeric prefix with letters after it.
  if (at != s.size()) return 0;
  const double value = std::strtod(s.c_str(), nullptr);
  return negative ? -value : value;
}

// Good for one Parse call, since the cursor only moves forward and is not reset.
class Parser {
 public:
  explicit Parser(std::u16string text) : text_(std::move(text)) {}

  JsonNode Parse() { return ParseByToken(NextToken()); }

 private:
  // Returns int so that the end marker -1 differs from all char16_t values, U+FFFF included.
  int Peek() const { return at_ < text_.size() ? text_[at_] : -1; }
  bool Ended() const { return Peek() == -1; }
  // Turning the end of the text into a character is the error.
  char16_t PeekChar() const {
    if (Ended()) throw std::overflow_error("Value was either too large or too small for a character.");
    return text_[at_];
  }
  char16_t NextChar() {
    const char16_t c = PeekChar();
    ++at_;
    return c;
  }

  // Throws when called at the very end. Blanks that run up to the end stop the loop quietly
  // instead, which is why NextToken tests Ended() afterwards.
  void EatWhitespace() {
    while (IsWhiteSpace(PeekChar())) {
      ++at_;
      if (Ended()) break;
    }
  }

  std::u16string NextWord() {
    std::u16string word;
    while (!IsWordBreak(PeekChar())) {
      word += NextChar();
      if (Ended()) break;
    }
    return word;
  }

  // Commas, closing brackets and literal words are consumed here. Opening brackets, quotes, colons
  // and numbers stay under the cursor for the method that handles them; consuming one here as well
  // would skip a character.
  Token NextToken() {
    EatWhitespace();
    if (Ended()) return Token::None;
    switch (PeekChar()) {
      case u'"': return Token::String;
      case u',': ++at_; return Token::Comma;
      case u'-':
      case u'0':
      case u'1':
      case u'2':
      case u'3':
      case u'4':
      case u'5':
      case u'6':
      case u'7':
      case u'8':
      case u'9': return Token::Number;
      case u':': return Token::Colon;
      case u'[': return Token::SquaredOpen;
      case u']': ++at_; return Token::SquaredClose;
      case u'{': return Token::CurlyOpen;
      case u'}': ++at_; return Token::CurlyClose;
      default: break;
    }
    const std::u16string word = NextWord();
    if (word == u"false") return Token::False;
    if (word == u"true") return Token::True;
    if (word == u"null") return Token::Null;
    return Token::None;
  }

  // Tokens that cannot start a value (a comma, a colon, a closing bracket, None) give an absent
  // node. Callers compare the token with Null to tell that from a real null.
  JsonNode ParseByToken(Token token) {
    switch (token) {
      case Token::CurlyOpen: return ParseObject();
      case Token::SquaredOpen: return ParseArray();
      case Token::String: {
        auto text = ParseString();
        return text ? JsonNode{std::move(*text)} : JsonNode{};
      }
      case Token::Number: return ParseNumber();
      case Token::True: return JsonNode{true};
      case Token::False: return JsonNode{false};
      default: return JsonNode{};
    }
  }

  JsonNode ParseObject() {
    ++at_;  // the "{"
    JsonNode::Object members;
    for (;;) {
      const Token token = NextToken();
      if (token == Token::Comma) continue;
      if (token == Token::CurlyClose) return JsonNode{std::move(members)};
      if (token != Token::String) return JsonNode{};
      auto key = ParseString();
      if (!key || NextToken() != Token::Colon) return JsonNode{};
      ++at_;  // the ":"
      const Token valueToken = NextToken();
      JsonNode value = ParseByToken(valueToken);
      // Only a written null may be absent. Any other absent value voids the whole object, since
      // the cursor may stand in the middle of the broken part.
      if (value.IsAbsent() && valueToken != Token::Null) return JsonNode{};
      auto same = std::find(members.keys.begin(), members.keys.end(), *key);
      if (same != members.keys.end()) {
        members.values[size_t(same - members.keys.begin())] = std::move(value);
      } else {
        members.keys.push_back(std::move(*key));
        members.values.push_back(std::move(value));
      }
    }
  }

  // Commas are skipped wherever they stand and are not required, so "[1,,2 3]" reads as 1, 2, 3.
  JsonNode ParseArray() {
    ++at_;  // the "["
    JsonNode::Array items;
    for (;;) {
      const Token token = NextToken();
      if (token == Token::Comma) continue;
      if (token == Token::SquaredClose) return JsonNode{std::move(items)};
      if (token == Token::None) return JsonNode{};
      JsonNode value = ParseByToken(token);
      if (value.IsAbsent() && token != Token::Null) return JsonNode{};
      items.push_back(std::move(value));
    }
  }

  std::optional<std::u16string> ParseString() {
    ++at_;  // the opening quote
    std::u16string out;
    for (;;) {
      if (Ended()) break;
      const char16_t c = NextChar();
      if (c == u'"') break;
      if (c != u'\\') {
        out += c;
        continue;
      }
      if (Ended()) break;
      switch (const char16_t e = NextChar()) {
        case u'"':
        case u'\\':
        case u'/': out += e; break;
        case u'b': out += u'\b'; break;
        case u'f': out += u'\f'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'u': {
          std::u16string hex;
          for (int i = 0; i < 4; ++i) hex += NextChar();
          for (char16_t h : hex)
            if (!IsHex(h)) return std::nullopt;
          // Appends one code unit per escape, so a surrogate pair written as two escapes joins up
          // by itself.
          out += char16_t(std::strtoul(std::string(hex.begin(), hex.end()).c_str(), nullptr, 16));
          break;
        }
        default: break;  // the backslash and the character both go
      }
    }
    return out;
  }

  // The spelling picks the type: "12" becomes an int64_t, while "12.0" and "1e2" become doubles.
  JsonNode ParseNumber() {
    const std::u16string word = NextWord();
    if (word.find_first_of(u".Ee") == std::u16string::npos) return JsonNode{ParseLong(word)};
    return JsonNode{ParseDouble(word)};
  }

  std::u16string text_;
  size_t at_ = 0;
};

}  // namespace

JsonNode JsonClient::Deserialize(std::string_view utf8) { return Parser(ToUtf16(utf8)).Parse(); }

}  // namespace services::extensions
