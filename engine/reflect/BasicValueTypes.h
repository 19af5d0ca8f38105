#pragma once
// The leaf field types, one shared instance each. Their readers live in BasicValueTypes.cpp with the JSON
// library. Authored forms: bool true/false; int a whole number; float a number; string; Vector2/3/4 an array
// of 2/3/4 numbers (a Vector4, which is also the colour type, takes "#rrggbb" or "#rrggbbaa" too);
// Quaternion an array of 3 Euler angles in degrees; Curve an array of keys [time, value] or
// [time, value, inTangent, outTangent] in time order.
#include "engine/reflect/ValueType.h"

namespace engine {

const ValueType& BoolValueType();
const ValueType& IntValueType();
const ValueType& FloatValueType();
const ValueType& StringValueType();
const ValueType& Vector2ValueType();
const ValueType& Vector3ValueType();
const ValueType& Vector4ValueType();
const ValueType& RotationValueType();
const ValueType& CurveValueType();
// std::vector<bool> has no addressable elements, so it gets its own type.
const ValueType& BoolListValueType();

// Shared by the loaders for transforms and recipe parameters.
float ReadFloat(const Json& value, ReadContext& context);
int ReadInt(const Json& value, ReadContext& context);
// A float as the shortest decimal that reads back to it, so saved files say 0.35 and not 0.3499999940395355.
double TidyFloat(float value);

}  // namespace engine
