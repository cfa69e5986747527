/*
 * Implements a variant in which type_ tells which payload member counts. Scalars and strings are
 * held directly, while a map or vector is owned through a pointer, so copies are deep. Reading
 * converts by type_ and falls back to false, zero or empty, but the non-const container accessors
 * change the value itself.
 */
#include "engine/assets/Value.h"

#include <cstdlib>
#include <sstream>

namespace eng {

const Value Value::Null;

Value::Value(bool v) : type_(Type::BOOLEAN), bool_(v) {}
Value::Value(int v) : type_(Type::INTEGER), int_(v) {}
Value::Value(double v) : type_(Type::FLOAT), float_(v) {}
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueVector v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::~Value() = default;

Value::Value(const Value& other)
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      float_(other.float_),
      string_(other.string_),
      map_(other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr),
      vector_(other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr) {}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before the old contents go, so assigning a value from inside this
        // one's own map or vector works, and a copy that throws leaves this value unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_;
        case Type::INTEGER:
            return int_ != 0;
        case Type::FLOAT:
            return float_ != 0.0;
        case Type::STRING:
            // Exact, case-sensitive matches: "True" and "2" are false, although the integer 2 is
            // true.
            return string_ == "true" || string_ == "1" || string_ == "yes";
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? 1 : 0;
        case Type::INTEGER:
            return int_;
        case Type::FLOAT:
            // Truncates towards zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<int>(float_);
        case Type::STRING:
            // Reads the leading number only: "12px" gives 12, "3.7" gives 3 and "abc" gives 0.
            return static_cast<int>(std::strtol(string_.c_str(), nullptr, 10));
        default:
            return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? 1.0 : 0.0;
        case Type::INTEGER:
            return int_;
        case Type::FLOAT:
            return float_;
        case Type::STRING:
            return std::strtod(string_.c_str(), nullptr);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return bool_ ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(int_);
        case Type::FLOAT: {
            std::ostringstream out;
            // The stream's default of six significant digits applies: 0.5 stays "0.5", but
            // 1234567.0 becomes "1.23457e+06".
            out << float_;
            return out.str();
        }
        case Type::STRING:
            return string_;
        default:
            return "";
    }
}

const ValueMap& Value::asValueMap() const {
    // Static, so the returned reference stays valid after the call.
    static const ValueMap empty;
    return map_ ? *map_ : empty;
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    return vector_ ? *vector_ : empty;
}

ValueMap& Value::asValueMap() {
    // Any other type is overwritten: an integer 5 becomes an empty map and the 5 is lost.
    if (!map_) {
        *this = Value(ValueMap{});
    }
    return *map_;
}

ValueVector& Value::asValueVector() {
    if (!vector_) {
        *this = Value(ValueVector{});
    }
    return *vector_;
}

bool Value::operator==(const Value& other) const {
    // No conversion here: integer 1 and float 1.0 are unequal, though both read as 1 through
    // asInt.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return bool_ == other.bool_;
        case Type::INTEGER:
            return int_ == other.int_;
        case Type::FLOAT:
            return float_ == other.float_;
        case Type::STRING:
            return string_ == other.string_;
        case Type::MAP:
            // Compares contents, recursing into nested values, not the pointers.
            return *map_ == *other.map_;
        case Type::VECTOR:
            return *vector_ == *other.vector_;
    }
    return false;
}

}  // namespace eng
