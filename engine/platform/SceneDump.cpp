/*
 * Writes one frame's state as JSON: the scene tree is walked recursively with an indenting writer,
 * and the game's own JSON text is parsed, rounded and inserted compactly. Both halves round their
 * numbers before writing, because RapidJSON's decimal limit cuts digits off and does not round.
 */
#include "engine/platform/SceneDump.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Rounds away float noise (and -0) so equal states print equally.
double tidy(float v) {
    // 1.2346 becomes 1.235, where the writer's limit alone would print 1.234.
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // -0.0001 rounds to -0.0, which equals 0.0 and is replaced by it, so no "-0.0" is printed.
    return r == 0.0 ? 0.0 : r;
}

void writePair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    w.Double(tidy(a));
    w.Double(tidy(b));
    w.EndArray();
}

void writeString(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    // The explicit length keeps any embedded zero bytes.
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// Writes the node's fields, then its children in the order getChildren() gives them, so the output
// follows the tree depth first. The node must not be null; toJson() checks the root.
void writeNode(Writer& w, const Node* node) {
    w.StartObject();
    writeString(w, "class", node->getClassName());
    w.Key("tag");
    w.Int(node->getTag());
    w.Key("z");
    w.Int(node->getLocalZOrder());
    writePair(w, "pos", node->getPositionX(), node->getPositionY());
    writePair(w, "scale", node->getScaleX(), node->getScaleY());
    w.Key("rot");
    w.Double(tidy(node->getRotation()));
    w.Key("visible");
    w.Bool(node->isVisible());
    w.Key("opacity");
    w.Int(node->getOpacity());
    std::string frame = node->getDumpFrameName();
    // The frame and text keys are left out when empty, so readers must treat them as optional.
    if (!frame.empty()) writeString(w, "frame", frame);
    std::string text = node->getDumpText();
    if (!text.empty()) writeString(w, "text", text);
    w.Key("children");
    w.StartArray();
    for (const auto& child : node->getChildren()) writeNode(w, child.get());
    w.EndArray();
    w.EndObject();
}

// Rounds every fractional number of the game's object like the scene's, so the whole dump keeps
// at most three decimals; keys, order and the compact layout stay as the game wrote them.
void tidyNumbers(rapidjson::Value& v) {
    if (v.IsObject()) {
        for (auto& member : v.GetObject()) tidyNumbers(member.value);
    } else if (v.IsArray()) {
        // Integers match no branch and keep their exact value and form.
        for (auto& item : v.GetArray()) tidyNumbers(item);
    } else if (v.IsDouble()) {
        double r = std::round(v.GetDouble() * 1000.0) / 1000.0;
        v.SetDouble(r == 0.0 ? 0.0 : r);
    }
}

std::string tidyGameState(rapidjson::Document& game) {
    tidyNumbers(game);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.SetMaxDecimalPlaces(3);
    game.Accept(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

// The callback runs once, after the scene has been written.
std::string SceneDump::toJson(long frame, const Node* scene, const std::function<std::string()>& gameState) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    // Keeps pairs such as pos on one line.
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.SetMaxDecimalPlaces(3);
    w.StartObject();
    w.Key("frame");
    w.Int64(frame);
    w.Key("scene");
    if (scene) {
        writeNode(w, scene);
    } else {
        w.Null();
    }
    w.Key("game");
    std::string game = gameState ? gameState() : "";
    rapidjson::Document check;
    // Text that parses but is not an object, such as "[1,2]", is also written as null. Empty text
    // gives null without a log line.
    if (!game.empty() && !check.Parse(game.c_str(), game.size()).HasParseError() && check.IsObject()) {
        const std::string tidy = tidyGameState(check);
        // RawValue inserts the text unchanged, so the game's part stays on one line inside the
        // indented dump.
        w.RawValue(tidy.c_str(), tidy.size(), rapidjson::kObjectType);
    } else {
        if (!game.empty()) log("dump: the game state is not a JSON object; written as null");
        w.Null();
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace eng
