/*
 * Holds the non-template part of the JSON mapping: the error that names the offending field, the
 * helpers that throw it, and the float conversion used when writing. Errors start with an empty
 * path and gain one segment per enclosing level.
 */
#include "engine/storage/Json.h"

#include <array>
#include <cstdlib>

namespace Engine {

// The base is built first, so Compose reads both strings before they are moved into the members.
JsonMappingError::JsonMappingError(std::string fieldPathIn, std::string problemIn)
    : std::runtime_error(Compose(fieldPathIn, problemIn)),
      fieldPath(std::move(fieldPathIn)),
      problem(std::move(problemIn)) {}

std::string JsonMappingError::Compose(const std::string& fieldPath, const std::string& problem) {
    if (fieldPath.empty()) return "JSON value does not fit the record: " + problem;
    return "JSON field '" + fieldPath + "': " + problem;
}

JsonMappingError JsonMappingError::WithParent(std::string_view parentSegment) const {
    std::string path(parentSegment);
    if (!fieldPath.empty()) {
        // An index joins directly and a name takes a dot: "[0]" under "words" gives "words[0]",
        // and that under "[2]" gives "[2].words[0]".
        if (fieldPath.front() != '[') path += '.';
        path += fieldPath;
    }
    return JsonMappingError(std::move(path), problem);
}

namespace JsonDetail {

const char* KindName(nlohmann::json::value_t kind) {
    using V = nlohmann::json::value_t;
    switch (kind) {
        case V::null:
            return "null";
        case V::object:
            return "an object";
        case V::array:
            return "an array";
        case V::string:
            return "a string";
        case V::boolean:
            return "a boolean";
        case V::number_integer:
        case V::number_unsigned:
            return "an integer";
        case V::number_float:
            return "a fractional number";
        case V::binary:
            return "binary data";
        case V::discarded:
            return "nothing";
    }
    return "an unknown value";
}

void ThrowKind(const char* expected, nlohmann::json::value_t actual) {
    ThrowProblem(std::string("expected ") + expected + ", got " + KindName(actual));
}

void ThrowProblem(std::string problem) {
    throw JsonMappingError("", std::move(problem));
}

// Widening 0.1f directly would give 0.10000000149011612. Its shortest text is "0.1", which strtod
// reads back as the double 0.1.
double FloatForOutput(float value) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc()) return static_cast<double>(value);
    *result.ptr = '\0';
    return std::strtod(text.data(), nullptr);
}

}  // namespace JsonDetail
}  // namespace Engine
