// JSON text: written by hand, so that numbers keep the exact text that text.h gives them; read through the
// JSON library's event parser into a Value, keeping each real number's own text.
#include "engine/io/json.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Appends `text` as a JSON string; bytes that are not UTF-8 become U+FFFD.
void WriteString(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    // Where char is signed, a byte such as 0xC3 would be negative without this cast, pass for
    // ASCII below and index kHex with a negative number.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
          if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // A multi-byte sequence: the shortest form of a code point up to U+10FFFF that is not a surrogate.
    struct Lead {
      unsigned char mask, bits;
      size_t length;
      uint32_t min;
    };
    // Each row tells a lead byte by its top bits and gives the sequence length and the smallest
    // code point that needs that length. For E2 82 AC the second row matches: the lead leaves 2,
    // the next byte makes it 0x82, the last 0x20AC, which is above 0x800 and so valid.
    static constexpr Lead kLeads[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    size_t length = 0;
    uint32_t min = 0;
    uint32_t code = 0;
    for (const Lead& lead : kLeads) {
      if ((c & lead.mask) != lead.bits) continue;
      length = lead.length;
      min = lead.min;
      code = c & static_cast<unsigned char>(~lead.mask);
      break;
    }
    // Length 0 means that no row matched, as for a stray continuation byte. The second test keeps
    // the loop below from reading past the end when the text stops inside a sequence.
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80.
    valid = valid && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      // One byte is skipped, not the supposed length, so good text right after a bad lead
      // survives: E2 followed by the letter A gives U+FFFD and then A.
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  out += '"';
}

// Does nothing in compact mode, so Write can call it without asking. With indent 4 and depth 2 it
// starts a line with 8 spaces.
void NewLine(std::string& out, int indent, size_t depth) {
  if (indent <= 0) return;
  out += '\n';
  out.append(depth * static_cast<size_t>(indent), ' ');
}

// Recurses once for each level of nesting and sets no limit itself; kJsonDepthLimit bounds what
// ParseJson yields. `depth` is the level of the value being written, so its items are laid out at
// depth + 1 and its closing bracket at depth.
void Write(std::string& out, const Value& value, int indent, size_t depth) {
  switch (value.GetKind()) {
    case Value::Kind::Null: out += "null"; break;
    case Value::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
    case Value::Kind::Int: out += text::FormatInt(value.AsInt()); break;
    case Value::Kind::UInt: out += text::FormatUInt(value.AsUInt()); break;
    case Value::Kind::Real: {
      const std::string& t = value.Text();
      if (t == "NaN" || t == "Infinity" || t == "-Infinity") {
        WriteString(out, t);  // JSON has no literal for these
      } else {
        out += t;
      }
      break;
    }
    case Value::Kind::String: WriteString(out, value.Text()); break;
    case Value::Kind::Array: {
      const auto& items = value.AsItems();
      out += '[';
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        NewLine(out, indent, depth + 1);
        Write(out, items[i], indent, depth + 1);
      }
      // An empty array stays [] even when indented; the same goes for {} below.
      if (!items.empty()) NewLine(out, indent, depth);
      out += ']';
      break;
    }
    case Value::Kind::Object: {
      const auto& members = value.AsMembers();
      out += '{';
      for (size_t i = 0; i < members.size(); ++i) {
        if (i) out += ',';
        NewLine(out, indent, depth + 1);
        WriteString(out, members[i].first);
        out += indent > 0 ? ": " : ":";
        Write(out, members[i].second, indent, depth + 1);
      }
      if (!members.empty()) NewLine(out, indent, depth);
      out += '}';
      break;
    }
  }
}

// Builds a Value from the parser's events.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  Value root;
  std::string error;

  bool null() override { return Put(Value()); }
  bool boolean(bool b) override { return Put(Value::Bool(b)); }
  // The library reports negative integers here and the others through number_unsigned, so -5
  // becomes an Int and 5 a UInt. An integer too large for 64 bits arrives at number_float and
  // keeps its digits as text.
  bool number_integer(number_integer_t i) override { return Put(Value::Int(i)); }
  bool number_unsigned(number_unsigned_t u) override { return Put(Value::UInt(u)); }
  // The library hands over its token with the decimal point changed to the C locale's; put the point back.
  bool number_float(number_float_t, const string_t& raw) override {
    std::string text = raw;
    for (char& c : text)
      if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E')) c = '.';
    return Put(Value::RealText(std::move(text)));
  }
  bool string(string_t& s) override { return Put(Value::String(std::move(s))); }
  bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) override { return Open(Value::Object()); }
  bool key(string_t& k) override {
    // Kept until the value's own event, when Place moves it out. A nested object uses up its key
    // as it opens, so the keys inside cannot overwrite it.
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Value::Array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    std::string_view what = e.what();
    // The library's message starts with a bracketed exception name and id; only the words after it
    // are kept.
    if (auto cut = what.find("] "); cut != std::string_view::npos) what.remove_prefix(cut + 2);
    return Fail(std::string(what));
  }

 private:
  // Keeps the first error. The false it returns travels back through the event and makes the
  // parser stop.
  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  // Places `v` in the open container (or as the root) and returns where it went.
  Value* Place(Value v) {
    if (open_.empty()) {
      root = std::move(v);
      return &root;
    }
    Value& top = *open_.back();
    if (top.GetKind() == Value::Kind::Array) {
      top.AsItems().push_back(std::move(v));
      return &top.AsItems().back();
    }
    // Members are appended in the order read, and a repeated key is not merged: both entries stay.
    top.AsMembers().emplace_back(std::move(key_), std::move(v));
    return &top.AsMembers().back().second;
  }
  bool Put(Value v) {
    Place(std::move(v));
    return true;
  }
  // A container's address stays put while it is open: only the innermost open container grows.
  bool Open(Value container) {
    // Checked before the container is placed: 512 may be open at once and the 513th ends the
    // parse, the same bound that JsonDeeperThan applies by default.
    if (open_.size() >= size_t(kJsonDepthLimit)) return Fail(JsonTooDeepError());
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  // The containers now open, innermost last. The pointers lead into `root`, so the builder must
  // stay where it is during a parse.
  std::vector<Value*> open_;
  std::string key_;
};

// A leading UTF-8 byte order mark is not content, so a file holding just the mark counts as empty
// rather than as broken JSON.
bool Blank(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::string WriteJson(const Value& value, int indent) {
  std::string out;
  Write(out, value, indent, 0);
  return out;
}

std::string JsonTooDeepError() { return "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels"; }

// Scans with a counter instead of recursing, so the depth of the text costs no stack. With
// `levels` 2, [[1]] passes and [[[ is refused at its third bracket.
bool JsonDeeperThan(std::string_view text, int levels) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > levels) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

ParseResult<Value> ParseJson(std::string_view text) {
  if (Blank(text)) return ParseResult<Value>::Empty();
  Builder builder;
  // The last argument asks for strict parsing: anything but blanks after the first value is an
  // error, so {} x fails.
  const bool ok =
      nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  if (!ok) return ParseResult<Value>::Error(builder.error.empty() ? "not JSON" : builder.error);
  return ParseResult<Value>::Ok(std::move(builder.root));
}

}  // namespace engine
