#pragma once

// Records mapped to JSON by field name. A record lists its fields once:
//
//     struct Level { int levelId = 0; std::string topic; std::vector<std::string> words;
//                    std::optional<Board> board; };
//     VK_JSON_FIELDS(Level, levelId, topic, words, board)
//
// (at namespace scope, in the record's namespace; VK_JSON_FIELDS_FRIEND inside the class for
// private fields). Reading is strict about kinds and lenient about presence:
//   - a missing key leaves the field at its default; unknown keys are ignored;
//   - integer fields (and enums, by number) take only JSON integers that fit the type: 1.5, 1.0
//     and "1" are mapping errors;
//   - floating fields take any JSON number; bool only true/false; strings only strings;
//     vectors only arrays; nested records and string-keyed maps only objects;
//   - null leaves a string, vector, map or record at its default (the old saves came from a
//     language where those can be null) and is a mapping error for numbers and booleans;
//   - std::optional is empty when the key is missing or null, otherwise mapped as its value.
// Writing emits the fields in declaration order (ordered_json), leaves out empty optionals, and
// writes floats by their shortest decimal form, so 0.1f comes out as 0.1.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

using OrderedJson = nlohmann::ordered_json;

// A JSON value that does not fit the record: names the field (as a path from the root, such as
// "levels[2].words[0]") and the kind that was expected.
class JsonMappingError : public std::runtime_error {
public:
    JsonMappingError(std::string fieldPath, std::string problem);

    const std::string& FieldPath() const { return fieldPath; }
    const std::string& Problem() const { return problem; }
    // Used while the error travels up through nested records: "words" + "[2]" -> "words[2]".
    JsonMappingError WithParent(std::string_view parentSegment) const;

private:
    static std::string Compose(const std::string& fieldPath, const std::string& problem);
    std::string fieldPath;
    std::string problem;
};

namespace JsonDetail {

template <class J>
concept JsonType = std::same_as<J, nlohmann::json> || std::same_as<J, nlohmann::ordered_json>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T, class J>
concept Record = requires(const J& j, T& t) {
    FromJson(j, t);
};

template <class T, class J>
concept WritableRecord = requires(J& j, const T& t) {
    ToJson(j, t);
};

// "a string", "an integer", ... for messages.
const char* KindName(nlohmann::json::value_t kind);
[[noreturn]] void ThrowKind(const char* expected, nlohmann::json::value_t actual);
[[noreturn]] void ThrowProblem(std::string problem);
// Shortest decimal text of a float turned back into a double, so it is written without noise.
double FloatForOutput(float value);

template <class T, JsonType J>
void ReadValue(const J& j, T& out);

template <class T, JsonType J>
void ReadInteger(const J& j, T& out) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const auto v = j.template get<uint64_t>();
        if (v > static_cast<uint64_t>(Limits::max())) ThrowProblem("integer " + std::to_string(v) + " is out of range");
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.template get<int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<int64_t>(Limits::min()) || v > static_cast<int64_t>(Limits::max()))
                ThrowProblem("integer " + std::to_string(v) + " is out of range");
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(Limits::max()))
                ThrowProblem("integer " + std::to_string(v) + " is out of range");
        }
        out = static_cast<T>(v);
    } else {
        ThrowKind("an integer", j.type());
    }
}

template <class T, JsonType J>
void ReadValue(const J& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowKind("a boolean", j.type());
        out = j.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) ThrowKind("a number", j.type());
        const double v = j.template get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (v > std::numeric_limits<float>::max() || v < -std::numeric_limits<float>::max())
                ThrowProblem("number is out of range for a float");
        }
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) return;
        if (!j.is_string()) ThrowKind("a string", j.type());
        out = j.template get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type value{};
        ReadValue(j, value);
        out = std::move(value);
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) return;
        if (!j.is_array()) ThrowKind("an array", j.type());
        T list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            try {
                ReadValue(j[i], item);
            } catch (const JsonMappingError& e) {
                throw e.WithParent("[" + std::to_string(i) + "]");
            }
            list.push_back(std::move(item));
        }
        out = std::move(list);
    } else if constexpr (IsStringMap<T>::value) {
        if (j.is_null()) return;
        if (!j.is_object()) ThrowKind("an object", j.type());
        T map;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type item{};
            try {
                ReadValue(it.value(), item);
            } catch (const JsonMappingError& e) {
                throw e.WithParent(it.key());
            }
            map.emplace(it.key(), std::move(item));
        }
        out = std::move(map);
    } else if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>) {
        out = T(j);
    } else if constexpr (Record<T, J>) {
        if (j.is_null()) return;
        if (!j.is_object()) ThrowKind("an object", j.type());
        FromJson(j, out);
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type: declare its fields with VK_JSON_FIELDS");
    }
}

template <class T, JsonType J>
void ReadField(const J& j, const char* name, T& field) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    try {
        ReadValue(*it, field);
    } catch (const JsonMappingError& e) {
        throw e.WithParent(name);
    }
}

template <class T, JsonType J>
void WriteValue(J& j, const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        j = value;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        j = FloatForOutput(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        j = static_cast<double>(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteValue(j, *value);
        else
            j = nullptr;
    } else if constexpr (IsVector<T>::value) {
        j = J::array();
        for (const auto& item : value) {
            J element;
            WriteValue(element, static_cast<const typename T::value_type&>(item));
            j.push_back(std::move(element));
        }
    } else if constexpr (IsStringMap<T>::value) {
        j = J::object();
        for (const auto& [key, item] : value) WriteValue(j[key], item);
    } else if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>) {
        j = J(value);
    } else if constexpr (WritableRecord<T, J>) {
        ToJson(j, value);
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type: declare its fields with VK_JSON_FIELDS");
    }
}

template <class T, JsonType J>
void WriteField(J& j, const char* name, const T& field) {
    if constexpr (IsOptional<T>::value) {
        if (!field) return;
    }
    WriteValue(j[name], field);
}

template <JsonType J>
void RequireObject(const J& j) {
    if (!j.is_object()) ThrowKind("an object", j.type());
}

}  // namespace JsonDetail

// Maps a JSON value onto T; throws JsonMappingError.
template <class T, JsonDetail::JsonType J>
T ReadJson(const J& j) {
    T value{};
    // A null inside a record keeps a field's default; a whole text of null is no record at all.
    if constexpr (JsonDetail::Record<T, J>) JsonDetail::RequireObject(j);
    JsonDetail::ReadValue(j, value);
    return value;
}

template <class T>
OrderedJson WriteJson(const T& value) {
    OrderedJson j;
    JsonDetail::WriteValue(j, value);
    return j;
}

// Compact text in declaration order, no whitespace. Throws nlohmann::json::type_error when a
// string is not valid UTF-8 (the caller's save path reports it like any other failure).
template <class T>
std::string DumpCompact(const T& value) {
    return WriteJson(value).dump();
}

// Parses text into a record. On failure returns nullopt, puts the message in *error and tells in
// *wasMappingError whether the text was valid JSON that did not fit T (true) or could not be read
// as JSON at all (false). Never throws.
template <class T>
std::optional<T> ParseRecord(std::string_view text, std::string* error = nullptr, bool* wasMappingError = nullptr) {
    if (wasMappingError) *wasMappingError = false;
    OrderedJson j;
    try {
        j = OrderedJson::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    try {
        return ReadJson<T>(j);
    } catch (const JsonMappingError& e) {
        if (error) *error = e.what();
        if (wasMappingError) *wasMappingError = true;
        return std::nullopt;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        if (wasMappingError) *wasMappingError = true;
        return std::nullopt;
    }
}

}  // namespace Engine

// ---- field list macros ----

#define VK_JSON_DETAIL_EXPAND(x) x
#define VK_JSON_DETAIL_GET_MACRO(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, \
                                 _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, NAME, ...)           \
    NAME
#define VK_JSON_DETAIL_E1(m, a) m(a)
#define VK_JSON_DETAIL_E2(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E1(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E3(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E2(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E4(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E3(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E5(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E4(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E6(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E5(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E7(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E6(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E8(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E7(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E9(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E8(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E10(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E9(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E11(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E10(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E12(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E11(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E13(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E12(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E14(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E13(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E15(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E14(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E16(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E15(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E17(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E16(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E18(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E17(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E19(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E18(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E20(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E19(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E21(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E20(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E22(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E21(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E23(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E22(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E24(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E23(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E25(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E24(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E26(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E25(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E27(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E26(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E28(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E27(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E29(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E28(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E30(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E29(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E31(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E30(m, __VA_ARGS__))
#define VK_JSON_DETAIL_E32(m, a, ...) m(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_E31(m, __VA_ARGS__))
// Applies m to each of up to 32 arguments.
#define VK_JSON_DETAIL_FOR_EACH(m, ...)                                                                     \
    VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_GET_MACRO(                                                         \
        __VA_ARGS__, VK_JSON_DETAIL_E32, VK_JSON_DETAIL_E31, VK_JSON_DETAIL_E30, VK_JSON_DETAIL_E29,        \
        VK_JSON_DETAIL_E28, VK_JSON_DETAIL_E27, VK_JSON_DETAIL_E26, VK_JSON_DETAIL_E25, VK_JSON_DETAIL_E24, \
        VK_JSON_DETAIL_E23, VK_JSON_DETAIL_E22, VK_JSON_DETAIL_E21, VK_JSON_DETAIL_E20, VK_JSON_DETAIL_E19, \
        VK_JSON_DETAIL_E18, VK_JSON_DETAIL_E17, VK_JSON_DETAIL_E16, VK_JSON_DETAIL_E15, VK_JSON_DETAIL_E14, \
        VK_JSON_DETAIL_E13, VK_JSON_DETAIL_E12, VK_JSON_DETAIL_E11, VK_JSON_DETAIL_E10, VK_JSON_DETAIL_E9,  \
        VK_JSON_DETAIL_E8, VK_JSON_DETAIL_E7, VK_JSON_DETAIL_E6, VK_JSON_DETAIL_E5, VK_JSON_DETAIL_E4,      \
        VK_JSON_DETAIL_E3, VK_JSON_DETAIL_E2, VK_JSON_DETAIL_E1)(m, __VA_ARGS__))

#define VK_JSON_DETAIL_READ(field) ::Engine::JsonDetail::ReadField(vkJson, #field, vkRecord.field);
#define VK_JSON_DETAIL_WRITE(field) ::Engine::JsonDetail::WriteField(vkJson, #field, vkRecord.field);

#define VK_JSON_DETAIL_FUNCTIONS(prefix, Type, ...)                                       \
    template <::Engine::JsonDetail::JsonType VkJson>                                      \
    prefix void FromJson(const VkJson& vkJson, Type& vkRecord) {                          \
        ::Engine::JsonDetail::RequireObject(vkJson);                                      \
        VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_FOR_EACH(VK_JSON_DETAIL_READ, __VA_ARGS__))  \
    }                                                                                     \
    template <::Engine::JsonDetail::JsonType VkJson>                                      \
    prefix void ToJson(VkJson& vkJson, const Type& vkRecord) {                            \
        vkJson = VkJson::object();                                                        \
        VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_FOR_EACH(VK_JSON_DETAIL_WRITE, __VA_ARGS__)) \
    }

// At namespace scope next to the record: generates FromJson / ToJson for its listed fields.
#define VK_JSON_FIELDS(Type, ...) VK_JSON_DETAIL_FUNCTIONS(inline, Type, __VA_ARGS__)
// Inside the class body, for records whose fields are private.
#define VK_JSON_FIELDS_FRIEND(Type, ...) VK_JSON_DETAIL_FUNCTIONS(friend, Type, __VA_ARGS__)
