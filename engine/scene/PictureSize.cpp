#include "engine/scene/PictureSize.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace Engine {

namespace {

std::optional<Vec2> PngSize(const unsigned char* header, size_t size) {
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height (big endian).
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || !std::equal(std::begin(signature), std::end(signature), header)) return std::nullopt;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return std::nullopt;
    auto be32 = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    return Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The quoted value of attribute `name` in the root element; a name only counts after white
// space, so "stroke-width" is not "width".
std::optional<std::string_view> Attribute(std::string_view root, std::string_view name) {
    for (size_t at = root.find(name); at != std::string_view::npos; at = root.find(name, at + 1)) {
        if (at == 0 || !IsSpace(root[at - 1])) continue;
        size_t i = at + name.size();
        while (i < root.size() && IsSpace(root[i])) ++i;
        if (i >= root.size() || root[i] != '=') continue;
        ++i;
        while (i < root.size() && IsSpace(root[i])) ++i;
        if (i >= root.size() || (root[i] != '"' && root[i] != '\'')) continue;
        const size_t close = root.find(root[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return root.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// A number at the start of s; what it used up goes into `used`.
std::optional<float> Number(std::string_view s, size_t* used) {
    const std::string text(s.substr(0, std::min<size_t>(s.size(), 32)));
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    *used = static_cast<size_t>(end - text.c_str());
    return v;
}

// A length in px or pt (or without a unit); anything else counts as absent.
std::optional<float> Length(std::string_view root, std::string_view name) {
    const auto value = Attribute(root, name);
    if (!value) return std::nullopt;
    const std::string_view text = Trim(*value);
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return std::nullopt;
    size_t used = 0;
    auto v = Number(text, &used);
    if (!v) return std::nullopt;
    const std::string_view unit = Trim(text.substr(used));
    if (unit == "pt")
        *v *= 4.0f / 3.0f;
    else if (!unit.empty() && unit != "px")
        return std::nullopt;
    return *v > 0.0f ? v : std::nullopt;
}

// The view box's width and height: its third and fourth numbers.
std::optional<Vec2> ViewBoxSize(std::string_view root) {
    const auto value = Attribute(root, "viewBox");
    if (!value) return std::nullopt;
    std::string_view rest = *value;
    float numbers[4];
    for (float& n : numbers) {
        while (!rest.empty() && (IsSpace(rest.front()) || rest.front() == ',')) rest.remove_prefix(1);
        size_t used = 0;
        auto v = Number(rest, &used);
        if (!v) return std::nullopt;
        n = *v;
        rest.remove_prefix(used);
    }
    if (numbers[2] <= 0.0f || numbers[3] <= 0.0f) return std::nullopt;
    return Vec2{numbers[2], numbers[3]};
}

}  // namespace

std::optional<Vec2> SvgRootSize(std::string_view text) {
    const size_t start = text.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    const size_t end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view root = text.substr(start, end - start);
    const auto w = Length(root, "width");
    const auto h = Length(root, "height");
    if (w && h) return Vec2{*w, *h};
    const auto box = ViewBoxSize(root);
    if (!box) return std::nullopt;
    // One declared side keeps the view box's shape.
    if (w) return Vec2{*w, *w * box->y / box->x};
    if (h) return Vec2{*h * box->x / box->y, *h};
    return box;
}

std::optional<Vec2> ReadPictureSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The root element sits in the first few hundred bytes of every picture we ship; read on in
    // steps for one behind a long comment or doctype, up to a limit.
    constexpr size_t kStep = 4096, kLimit = 256 * 1024;
    std::string head;
    while (head.size() < kLimit) {
        const size_t had = head.size();
        head.resize(had + kStep);
        in.read(head.data() + had, static_cast<std::streamsize>(kStep));
        head.resize(had + static_cast<size_t>(in.gcount()));
        if (had == 0)
            if (auto png = PngSize(reinterpret_cast<const unsigned char*>(head.data()), head.size())) return png;
        const size_t svg = head.find("<svg");
        if (svg != std::string::npos && head.find('>', svg) != std::string::npos) return SvgRootSize(head);
        if (!in) break;
    }
    return std::nullopt;
}

}  // namespace Engine
