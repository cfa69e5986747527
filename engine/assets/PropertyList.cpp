/*
 * Turns the text of an XML property list into a tree of Values. parse() checks the XML and finds
 * the first element inside the plist root; readNode() converts it, calling itself for the contents
 * of dicts and arrays. An element with an unknown name becomes a null Value without a log line.
 */
#include "engine/assets/PropertyList.h"

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace eng {
namespace {

Value readNode(const pugi::xml_node& node) {
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        // Keys and values alternate; a key without a value maps to null.
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // White space, comments and values with no key before them are passed over.
            if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) continue;
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            map[child.text().as_string()] = valueNode ? readNode(valueNode) : Value();
            // Moves on to the value, so that the loop's own step lands behind it: for key, 5, key,
            // 7 the body handles just the two keys.
            if (valueNode) child = valueNode;
        }
        return Value(std::move(map));
    }
    if (std::strcmp(name, "array") == 0) {
        ValueVector vector;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) vector.push_back(readNode(child));
        }
        return Value(std::move(vector));
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0) {
        // Dates and data stay as the text in the file; base64 is not decoded.
        return Value(std::string(node.text().as_string()));
    }
    if (std::strcmp(name, "integer") == 0) {
        // Text without digits gives 0, and whatever follows the number is ignored, so 12px is read
        // as 12.
        return Value(static_cast<int>(std::strtoll(node.text().as_string(), nullptr, 10)));
    }
    if (std::strcmp(name, "real") == 0) return Value(std::strtod(node.text().as_string(), nullptr));
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    return Value();
}

}  // namespace

Value PropertyList::parse(const std::string& xmlText, const std::string& source) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!result) {
        log("plist: %s is not valid XML (%s at offset %ld)", source.c_str(), result.description(),
            static_cast<long>(result.offset));
        return Value();
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        log("plist: %s has no <plist> root element", source.c_str());
        return Value();
    }
    for (pugi::xml_node child : root.children()) {
        // Only the first element counts; later ones are ignored.
        if (child.type() == pugi::node_element) return readNode(child);
    }
    log("plist: %s is empty", source.c_str());
    return Value();
}

}  // namespace eng
