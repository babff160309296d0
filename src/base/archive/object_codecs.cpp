// The XML form of archived values (pugixml), for the XML and data-contract XML kinds.
#include "base/archive/object_codecs.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

namespace base::archive::xml {

namespace {

// Turns a JSON value into XML text and back. Write puts one root element named Value into a
// document and lets Put recurse through the value; Read parses the text, checks for that root and
// lets Take rebuild the value. Put records the JSON type in the type attribute and Take chooses by
// it, so the names here and the comparisons in Take have to change together.
const char* TypeText(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object: return "object";
    case Json::value_t::array: return "array";
    case Json::value_t::string: return "string";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer: return "integer";
    case Json::value_t::number_unsigned: return "unsigned";
    case Json::value_t::number_float: return "float";
    default: return "null";
  }
}

void Put(const Json& v, pugi::xml_node node, bool byName) {
  node.append_attribute("type") = TypeText(v);
  if (v.is_object()) {
    std::vector<std::string> keys;
    for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
    // Otherwise the members keep the order in which v iterates.
    if (byName) std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) Put(v.at(key), node.append_child(key.c_str()), byName);
  } else if (v.is_array()) {
    for (const auto& item : v) Put(item, node.append_child("item"), byName);
  } else if (v.is_string()) {
    node.text() = v.get_ref<const std::string&>().c_str();
  } else if (!v.is_null()) {
    // Numbers and booleans are stored as JSON text, such as 1.5 or true, which Take parses back.
    node.text() = v.dump().c_str();
  }
}

Json Take(pugi::xml_node node, const Json& known) {
  for (pugi::xml_attribute a : node.attributes())
    if (std::string_view(a.name()) != "type")
      LogAnywhere(engine::LogLevel::Warning, "Archive",
                  std::string("Unknown attribute ") + a.name() + "='" + a.value() + "'");
  const std::string type = node.attribute("type").value();
  if (type == "object") {
    Json out = Json::object();
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      const bool isKnown = known.is_object() && known.contains(child.name());
      // A known object limits the members: others are logged and dropped. When known is anything
      // else, such as null, every element is taken.
      if (known.is_object() && !isKnown) {
        LogAnywhere(engine::LogLevel::Warning, "Archive",
                    std::string("Unknown Node:") + child.name() + "\t" + child.text().get());
        continue;
      }
      out[child.name()] = Take(child, isKnown ? known.at(child.name()) : Json());
    }
    return out;
  }
  if (type == "array") {
    Json out = Json::array();
    // The first default element stands for all of them; an empty default array gives null here, so
    // the elements are read unchecked.
    const Json item = known.is_array() && !known.empty() ? known.front() : Json();
    for (pugi::xml_node child : node.children("item")) out.push_back(Take(child, item));
    return out;
  }
  std::string text = node.text().get();
  if (type == "string") return text;
  if (type == "null") return nullptr;
  if (type == "boolean" || type == "integer" || type == "unsigned" || type == "float") return Json::parse(text);
  // A missing type attribute reads as empty text and also ends here.
  throw std::runtime_error("element " + std::string(node.name()) + " has no known type");
}

}  // namespace

std::string Write(const Json& value, bool membersByName) {
  pugi::xml_document doc;
  Put(value, doc.append_child("Value"), membersByName);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

Json Read(std::string_view text, const Json& known) {
  pugi::xml_document doc;
  const auto parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) throw std::runtime_error(parsed.description());
  // Skips the XML declaration that the save in Write puts before the root.
  const pugi::xml_node root = doc.document_element();
  if (!root || std::string_view(root.name()) != "Value") throw std::runtime_error("no Value element");
  return Take(root, known);
}

}  // namespace base::archive::xml
