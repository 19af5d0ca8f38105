/*
 * Converts single field values between JSON and C++ memory. Each type here is a stateless
 * ValueType: Read checks the JSON and assigns the result through an untyped pointer, Write builds
 * the JSON, and Copy is plain assignment. Float-based types share ReadFloat and TidyFloat, so
 * range checks and number formatting agree among them. Nothing checks the pointer casts, so the
 * caller must pair each ValueType with a field of exactly its C++ type. Code after a failed check
 * counts on ReadContext's Expected and Fail not returning.
 */
#include "engine/reflect/BasicValueTypes.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Rotation.h"
#include "engine/reflect/Curve.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

// fmt prints the fewest digits that identify the float, and parsing them as a double gives a
// number that prints just as briefly: 0.1f goes through "0.1" to the double 0.1, where a cast
// would give 0.10000000149011612. JSON has no infinity or NaN, so those become 0.
double TidyFloat(float value) {
  if (!std::isfinite(value)) return 0.0;
  return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

// Whole numbers are accepted as well, so 3 reads as 3.0f. A value of 1e39 is refused as too large,
// while one too small for a float, such as 1e-50, becomes 0.
float ReadFloat(const Json& value, ReadContext& context) {
  if (!value.is_number()) context.Expected("a number", value);
  const double number = value.get<double>();
  // Checked before the conversion: a double beyond float range does not convert.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
    context.Expected("a number within float range", value);
  return static_cast<float>(number);
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed. Unsigned
// comes first because is_number_integer is true for both, and reading 18446744073709551615 as
// int64_t would give -1, which would pass the range check below.
int ReadInt(const Json& value, ReadContext& context) {
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      context.Expected("a whole number between -2147483648 and 2147483647", value);
    return static_cast<int>(value.get<uint64_t>());
  }
  // A number written with a fraction or exponent is stored as floating point, so 2.0 is refused
  // here even though its value is whole.
  if (!value.is_number_integer()) context.Expected("a whole number", value);
  const int64_t number = value.get<int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    context.Expected("a whole number between -2147483648 and 2147483647", value);
  return static_cast<int>(number);
}

namespace {

// The length must match exactly: missing components are not filled in and extra ones are not
// dropped.
template <int N>
glm::vec<N, float> ReadVector(const Json& value, ReadContext& context, const char* what) {
  if (!value.is_array() || value.size() != static_cast<size_t>(N)) context.Expected(what, value);
  glm::vec<N, float> result(0.0f);
  for (int i = 0; i < N; ++i) {
    // Has to be a named variable, so that it lives until the element has been read and an error
    // can be placed at this index.
    const auto scope = context.Index(static_cast<size_t>(i));
    result[i] = ReadFloat(value[static_cast<size_t>(i)], context);
  }
  return result;
}

// Starts from a new array, so whatever out held before is discarded.
template <int N>
void WriteVector(const glm::vec<N, float>& vector, Json& out) {
  out = Json::array();
  for (int i = 0; i < N; ++i) out.push_back(TidyFloat(vector[i]));
}

// Returns 0 to 15, or -1 for any other character, so callers can detect a bad digit by its sign.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr const char* COLOUR_FORMS = "a colour (\"#rrggbb\", \"#rrggbbaa\" or an array of 4 numbers)";

// Hex digits are taken as they stand, divided by 255: the same numbers an artist's picker shows.
Vector4 ReadHexColour(const Json& value, ReadContext& context) {
  const std::string& text = value.get_ref<const std::string&>();
  // Seven characters are the # and three pairs, nine are the # and four. The size test comes
  // first, so an empty string never reaches text[0].
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') context.Expected(COLOUR_FORMS, value);
  // Alpha starts at 1, which leaves a colour without a fourth pair opaque.
  Vector4 colour(0.0f, 0.0f, 0.0f, 1.0f);
  // Each channel's pair starts at 1 + channel * 2. With 7 characters the loop runs for channels 0
  // to 2 (starts 1, 3, 5); with 9 it also takes channel 3, at 7.
  for (size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
    const int high = HexDigit(text[1 + channel * 2]);
    const int low = HexDigit(text[2 + channel * 2]);
    if (high < 0 || low < 0) context.Expected(COLOUR_FORMS, value);
    // For example "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502; "ff" gives exactly 1.
    colour[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return colour;
}

// Base for values that hold no object references, which is why Copy ignores the clone map. Both
// pointers must refer to constructed objects, since Copy assigns and does not construct.
template <class T>
class LeafValueType : public ValueType {
 public:
  void Copy(void* target, const void* source, const CloneMap&) const final {
    *static_cast<T*>(target) = *static_cast<const T*>(source);
  }
};

class BoolType final : public LeafValueType<bool> {
 public:
  std::string Name() const override { return "bool"; }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    // The numbers 0 and 1 are not taken as booleans.
    if (!value.is_boolean()) context.Expected("true or false", value);
    *static_cast<bool*>(target) = value.get<bool>();
  }
  void Write(const void* source, Json& out, WriteContext&) const override { out = *static_cast<const bool*>(source); }
};

class IntType final : public LeafValueType<int> {
 public:
  std::string Name() const override { return "int"; }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    *static_cast<int*>(target) = ReadInt(value, context);
  }
  void Write(const void* source, Json& out, WriteContext&) const override { out = *static_cast<const int*>(source); }
};

class FloatType final : public LeafValueType<float> {
 public:
  std::string Name() const override { return "float"; }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    *static_cast<float*>(target) = ReadFloat(value, context);
  }
  void Write(const void* source, Json& out, WriteContext&) const override {
    out = TidyFloat(*static_cast<const float*>(source));
  }
};

class StringType final : public LeafValueType<std::string> {
 public:
  std::string Name() const override { return "string"; }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    if (!value.is_string()) context.Expected("a string", value);
    *static_cast<std::string*>(target) = value.get<std::string>();
  }
  void Write(const void* source, Json& out, WriteContext&) const override {
    out = *static_cast<const std::string*>(source);
  }
};

template <int N>
class VectorType final : public LeafValueType<glm::vec<N, float>> {
 public:
  std::string Name() const override { return N == 4 ? "Vector4 (or colour)" : fmt::format("Vector{}", N); }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    auto& vector = *static_cast<glm::vec<N, float>*>(target);
    // Decided at compile time because a Vector4 from ReadHexColour cannot be assigned to the
    // shorter vectors.
    if constexpr (N == 4) {
      if (value.is_string()) {
        vector = ReadHexColour(value, context);
        return;
      }
      // Components given as an array are not limited to 0 to 1; any value within float range is
      // kept.
      vector = ReadVector<4>(value, context, COLOUR_FORMS);
    } else {
      vector = ReadVector<N>(value, context, N == 2 ? "an array of 2 numbers" : "an array of 3 numbers");
    }
  }
  // A colour is written as an array of numbers even when it was read from a hex string.
  void Write(const void* source, Json& out, WriteContext&) const override {
    WriteVector<N>(*static_cast<const glm::vec<N, float>*>(source), out);
  }
};

// Files hold Euler angles, memory a quaternion. The quaternion does not record which angles it was
// made from, so Write can give different angles from those read for the same rotation.
class RotationType final : public LeafValueType<Quaternion> {
 public:
  std::string Name() const override { return "rotation (Euler degrees)"; }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    *static_cast<Quaternion*>(target) =
        Rotation::Euler(ReadVector<3>(value, context, "an array of 3 Euler angles in degrees"));
  }
  void Write(const void* source, Json& out, WriteContext&) const override {
    WriteVector<3>(Rotation::EulerAngles(*static_cast<const Quaternion*>(source)), out);
  }
};

class CurveType final : public LeafValueType<Curve> {
 public:
  std::string Name() const override { return "curve"; }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    constexpr const char* KEY_FORMS = "a key [time, value] or [time, value, inTangent, outTangent]";
    if (!value.is_array())
      context.Expected("an array of keys [time, value] or [time, value, inTangent, outTangent]", value);
    // Keys are collected here and assigned at the end, so a bad key leaves the target curve as it
    // was. An empty array gives a curve without keys.
    std::vector<Curve::Key> keys;
    keys.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      const auto scope = context.Index(i);
      const Json& key = value[i];
      if (!key.is_array() || (key.size() != 2 && key.size() != 4)) context.Expected(KEY_FORMS, key);
      Curve::Key parsed;
      parsed.time = ReadFloat(key[0], context);
      parsed.value = ReadFloat(key[1], context);
      // A key of two numbers keeps the tangents that Curve::Key starts with.
      if (key.size() == 4) {
        parsed.inTangent = ReadFloat(key[2], context);
        parsed.outTangent = ReadFloat(key[3], context);
      }
      // Equal times are allowed: 0, 1, 1 passes, while 0, 2, 1 fails at the third key.
      if (!keys.empty() && parsed.time < keys.back().time) context.Fail("keys must be in time order");
      keys.push_back(parsed);
    }
    *static_cast<Curve*>(target) = Curve(std::move(keys));
  }
  void Write(const void* source, Json& out, WriteContext&) const override {
    out = Json::array();
    for (const Curve::Key& key : static_cast<const Curve*>(source)->Keys()) {
      Json entry = Json::array({TidyFloat(key.time), TidyFloat(key.value)});
      // Tangents are written as a pair even when just one is non-zero, because Read accepts two or
      // four numbers but not three.
      if (key.inTangent != 0.0f || key.outTangent != 0.0f) {
        entry.push_back(TidyFloat(key.inTangent));
        entry.push_back(TidyFloat(key.outTangent));
      }
      out.push_back(std::move(entry));
    }
  }
};

class BoolListType final : public LeafValueType<std::vector<bool>> {
 public:
  std::string Name() const override { return "list of bool"; }
  void Read(const Json& value, void* target, ReadContext& context) const override {
    if (!value.is_array()) context.Expected("an array", value);
    // Built separately, so that a bad element leaves the target list unchanged.
    std::vector<bool> list;
    for (size_t i = 0; i < value.size(); ++i) {
      const auto scope = context.Index(i);
      if (!value[i].is_boolean()) context.Expected("true or false", value[i]);
      list.push_back(value[i].get<bool>());
    }
    *static_cast<std::vector<bool>*>(target) = std::move(list);
  }
  void Write(const void* source, Json& out, WriteContext&) const override {
    out = Json::array();
    // Taken as a plain bool because the vector's elements are proxy objects; each then becomes a
    // JSON boolean.
    for (const bool flag : *static_cast<const std::vector<bool>*>(source)) out.push_back(flag);
  }
};

}  // namespace

// The instance is built on the first call, so this also works during static initialisation. Later
// calls return the same object, and the reference may be kept. The accessors below work the same
// way.
const ValueType& BoolValueType() {
  static const BoolType type;
  return type;
}
const ValueType& IntValueType() {
  static const IntType type;
  return type;
}
const ValueType& FloatValueType() {
  static const FloatType type;
  return type;
}
const ValueType& StringValueType() {
  static const StringType type;
  return type;
}
const ValueType& Vector2ValueType() {
  static const VectorType<2> type;
  return type;
}
const ValueType& Vector3ValueType() {
  static const VectorType<3> type;
  return type;
}
const ValueType& Vector4ValueType() {
  static const VectorType<4> type;
  return type;
}
const ValueType& RotationValueType() {
  static const RotationType type;
  return type;
}
const ValueType& CurveValueType() {
  static const CurveType type;
  return type;
}
const ValueType& BoolListValueType() {
  static const BoolListType type;
  return type;
}

}  // namespace engine
