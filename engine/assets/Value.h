#pragma once
// A small variant for property-list data: null, bool, int, float, string, map and vector.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value;
// Ordered, so that anything written from a map comes out in the same order every run.
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, STRING, MAP, VECTOR };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueMap v);
    Value(ValueVector v);
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    // Conversions follow the property-list habit: numbers and strings convert into each other
    // ("12" -> 12, true -> 1); maps and vectors convert to nothing (0, "", false).
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // An empty map / vector when the value holds something else.
    const ValueMap& asValueMap() const;
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    ValueVector& asValueVector();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    Type type_ = Type::NONE;
    bool bool_ = false;
    int int_ = 0;
    double float_ = 0.0;
    std::string string_;
    // Behind pointers because the map and vector hold Values themselves.
    std::unique_ptr<ValueMap> map_;
    std::unique_ptr<ValueVector> vector_;
};

}  // namespace eng
