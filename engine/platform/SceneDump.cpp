#include "engine/platform/SceneDump.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Rounds away float noise (and -0) so equal states print equally.
double tidy(float v) {
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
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
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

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
    if (!frame.empty()) writeString(w, "frame", frame);
    std::string text = node->getDumpText();
    if (!text.empty()) writeString(w, "text", text);
    w.Key("children");
    w.StartArray();
    for (const auto& child : node->getChildren()) writeNode(w, child.get());
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string SceneDump::toJson(long frame, const Node* scene, const std::function<std::string()>& gameState) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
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
    if (!game.empty() && !check.Parse(game.c_str(), game.size()).HasParseError() && check.IsObject()) {
        w.RawValue(game.c_str(), game.size(), rapidjson::kObjectType);
    } else {
        if (!game.empty()) log("dump: the game state is not a JSON object; written as null");
        w.Null();
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace eng
