// XML text through pugixml. The record's shape says what each element holds, so reading never has to guess
// whether an element is a list, a map, a record or text.
#include "engine/io/xml.h"

#include <fmt/format.h>

#include <pugixml.hpp>

namespace engine {

namespace {

// Bytes from 0x80 up pass as name characters, so UTF-8 sequences go through whole; the parameter
// is unsigned because a signed char would make them negative.
bool NameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool NameChar(unsigned char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Works byte by byte, with a stricter test for the first one: "a b" becomes "a_x0020_b", and "2x"
// becomes "_x0032_x" as a name may not start with a digit. DecodeName undoes it.
std::string EncodeName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    bool plain = i == 0 ? NameStart(c) : NameChar(c);
    // Escaping just the underscore is enough: "a_x" is written "a_x005F_x", which decodes to "a_x"
    // again.
    if (c == '_' && i + 1 < name.size() && name[i + 1] == 'x') plain = false;  // would read back as an escape
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("_x{:04X}_", c);
    }
  }
  return out;
}

std::string DecodeName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // An escape is seven bytes long, and the length test comes first so that name[i + 6] stays in
    // range.
    if (name.substr(i, 2) == "_x" && i + 7 <= name.size() && name[i + 6] == '_') {
      unsigned value = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        const char h = name[k];
        const int digit = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                                 : -1;
        if (digit < 0) hex = false;
        value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
      }
      // EncodeName escapes single bytes, so a larger value such as _x0100_ is not one of its
      // escapes and stays as literal text, like one with a bad digit.
      if (hex && value < 0x100) {
        out += static_cast<char>(value);
        // Six here and one from the loop's ++i step over all seven bytes.
        i += 6;
        continue;
      }
    }
    out += name[i];
  }
  return out;
}

std::string ScalarText(const Value& value) {
  switch (value.GetKind()) {
    case Value::Kind::Bool: return value.AsBool() ? "true" : "false";
    case Value::Kind::Int: return text::FormatInt(value.AsInt());
    case Value::Kind::UInt: return text::FormatUInt(value.AsUInt());
    case Value::Kind::Real:
    case Value::Kind::String: return value.Text();
    default: return {};
  }
}

// Value and shape are walked in step. The node is a light handle, so passing it by value still
// changes the document. The null test comes before the switch, since the accessors below throw on
// a null value.
void WriteNode(pugi::xml_node node, const Value& value, const Shape& shape) {
  if (value.IsNull()) {
    node.append_attribute("null").set_value("true");
    return;
  }
  switch (shape.kind) {
    case Shape::Kind::Optional: WriteNode(node, value, shape.element()); break;
    case Shape::Kind::Scalar: {
      const std::string text = ScalarText(value);
      // An empty string leaves the element without text; ReadNode gives it back as an empty
      // string, distinct from null, which has the attribute.
      if (!text.empty()) node.text().set(text.data(), text.size());
      break;
    }
    case Shape::Kind::Array: {
      const Shape element = shape.element();
      for (const Value& item : value.AsItems()) WriteNode(node.append_child("item"), item, element);
      break;
    }
    case Shape::Kind::Map: {
      const Shape element = shape.element();
      for (const auto& [key, item] : value.AsMembers()) {
        pugi::xml_node entry = node.append_child("entry");
        // The key goes into an attribute value, where any spelling is fine, so it needs no
        // EncodeName.
        entry.append_attribute("key").set_value(key.data(), key.size());
        WriteNode(entry, item, element);
      }
      break;
    }
    case Shape::Kind::Record: {
      const auto& members = value.AsMembers();
      // Members and fields are paired by position, not by name, so both must be in the same order;
      // the shorter list ends the loop.
      for (size_t i = 0; i < members.size() && i < shape.fields.size(); ++i)
        WriteNode(node.append_child(EncodeName(members[i].first).c_str()), members[i].second, shape.fields[i].second());
      break;
    }
  }
}

Value ReadNode(pugi::xml_node node, const Shape& shape) {
  // A missing attribute reads as an empty string in pugixml, so it simply fails the comparison.
  if (std::string_view(node.attribute("null").value()) == "true") return Value();
  switch (shape.kind) {
    case Shape::Kind::Optional: return ReadNode(node, shape.element());
    // Numbers, booleans and enumerations also come back as strings; FromXml sets textScalars for
    // the conversion that follows.
    case Shape::Kind::Scalar: return Value::String(node.text().get());
    case Shape::Kind::Array: {
      const Shape element = shape.element();
      Value::Items items;
      for (pugi::xml_node child : node.children("item")) items.push_back(ReadNode(child, element));
      return Value::Array(std::move(items));
    }
    case Shape::Kind::Map: {
      const Shape element = shape.element();
      Value::Members members;
      for (pugi::xml_node child : node.children("entry"))
        members.emplace_back(child.attribute("key").value(), ReadNode(child, element));
      return Value::Object(std::move(members));
    }
    case Shape::Kind::Record: {
      Value::Members members;
      // Members follow the document's order, not the shape's. Elements that match no field are
      // dropped, and a repeated one is added again, so Value::Find sees the last.
      for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = DecodeName(child.name());
        for (const auto& [field, maker] : shape.fields)
          if (field == name) members.emplace_back(name, ReadNode(child, maker()));
      }
      return Value::Object(std::move(members));
    }
  }
  return Value();
}

}  // namespace

namespace detail {

std::string ValueToXml(const Value& value, const Shape& shape, std::string_view root) {
  pugi::xml_document document;
  // Appended before the root, because an XML declaration has to come first in the text.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("utf-8");
  WriteNode(document.append_child(EncodeName(root).c_str()), value, shape);
  struct Writer final : pugi::xml_writer {
    std::string text;
    // pugixml may deliver the output in several chunks, so each is appended.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  } writer;
  document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  // A member of a local object is not moved implicitly on return; without std::move the whole text
  // would be copied.
  return std::move(writer.text);
}

ParseResult<Value> XmlToValue(std::string_view text, const Shape& shape) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return ParseResult<Value>::Empty();
  pugi::xml_document document;
  // Line ends inside text stay as written; text of blanks alone is kept, as a field may hold just that.
  const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
  // load_buffer takes a length and parses its own copy, so the view needs no terminating zero.
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) return ParseResult<Value>::Error(fmt::format("{} at byte {}", result.description(), result.offset));
  const pugi::xml_node root = document.document_element();
  if (!root) return ParseResult<Value>::Error("no root element");
  return ParseResult<Value>::Ok(ReadNode(root, shape));
}

}  // namespace detail

}  // namespace engine
