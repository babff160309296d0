// The extension's lenient JSON reader: what odd texts read as, and where the end of the text is an error.
#include "services/extensions/json_client.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace services::extensions {
namespace {

// A compact text form of a tree, to compare whole results in one line.
std::string Show(const JsonNode& node) {
  struct Visitor {
    // A JSON null and a text that reads as no value both show as "~", so the rows cannot tell them
    // apart.
    std::string operator()(std::monostate) const { return "~"; }
    std::string operator()(bool b) const { return b ? "T" : "F"; }
    std::string operator()(int64_t i) const { return "i" + std::to_string(i); }
    std::string operator()(double d) const {
      // std::to_string writes six decimals; erasing the trailing zeros keeps the point, so
      // 1000.000000 becomes "1000." and zero becomes "0.".
      std::string text = std::to_string(d);
      text.erase(text.find_last_not_of('0') + 1);
      return "d" + text;
    }
    std::string operator()(const std::u16string& s) const {
      std::string out = "'";
      for (char16_t c : s) out += c < 0x80 ? std::string(1, char(c)) : "<" + std::to_string(int(c)) + ">";
      return out + "'";
    }
    std::string operator()(const JsonArray& a) const {
      std::string out = "[";
      for (const auto& item : a) out += (out.size() > 1 ? "," : "") + Show(item);
      return out + "]";
    }
    std::string operator()(const JsonObject& o) const {
      std::string out = "{";
      // Keys and values are parallel lists, paired by index.
      for (size_t i = 0; i < o.keys.size(); ++i) out += (i ? "," : "") + (*this)(o.keys[i]) + ":" + Show(o.values[i]);
      return out + "}";
    }
  };
  return std::visit(Visitor{}, node.value);
}

TEST(JsonClientTest, LenientTextsReadAsTheirValues) {
  // A minus sign counts even after the digits. A number that cannot be parsed or does not fit 64
  // bits reads as 0, a repeated key keeps its last value, and text after the first complete value
  // is ignored.
  const std::pair<const char*, const char*> rows[] = {
      {R"([{"a":1},{"target_platforms":[1,2]}])", "[{'a':i1},{'target_platforms':[i1,i2]}]"},
      {"[1,,2,]", "[i1,i2]"},
      {R"({"a":1 "b":2})", "{'a':i1,'b':i2}"},
      {R"({"a":1,"a":2,"b":3})", "{'a':i2,'b':i3}"},
      {"[5-]", "[i-5]"},
      {"[1e3]", "[d1000.]"},
      {"[12abc]", "[i0]"},
      {"[12345678901234567890]", "[i0]"},
      {"[1.5.2]", "[d0.]"},
      {R"(["a\qb"])", "['ab']"},
      {R"(["\u00e9"])", "['<233>']"},
      {R"(["\u00g9"])", "~"},
      {R"("unterminated)", "'unterminated'"},
      {"[1, ", "~"},
      {R"({"a":null})", "{'a':~}"},
      {"[null]", "[~]"},
      {"tru", "~"},
      {"nul", "~"},
      {"true", "T"},
      {"1 2", "i1"},
      {R"([1,"x":2])", "~"},
      {"[1}", "~"},
  };
  for (auto [text, shown] : rows) EXPECT_EQ(Show(JsonClient::Deserialize(text)), shown) << text;
}

TEST(JsonClientTest, TheTextEndingInsideAValueIsAnError) {
  // "[1," throws here, while "[1, " with a trailing space reads as "~" above.
  for (const char* text : {"", "[1,", "[1", "{", "[", R"(["\u00)", R"({"a":1)"})
    EXPECT_THROW(JsonClient::Deserialize(text), std::overflow_error) << text;
}

}  // namespace
}  // namespace services::extensions
