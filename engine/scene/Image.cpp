#include "engine/scene/Image.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/scene/Mask.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/Resources.h"

namespace Engine {

namespace {

std::optional<Vec2> ReadPngSize(std::ifstream& in) {
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height (big endian).
    unsigned char header[24];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), header)) return std::nullopt;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return std::nullopt;
    auto be32 = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    return Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

// Reads a length attribute of the root element; percentages and unknown units count as absent.
std::optional<float> SvgLength(const std::string& root, const char* name) {
    std::regex pattern(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px|pt)?\\s*[\"']");
    std::smatch m;
    if (!std::regex_search(root, m, pattern)) return std::nullopt;
    float v = std::strtof(m[1].str().c_str(), nullptr);
    if (m[2] == "pt") v *= 4.0f / 3.0f;
    return v > 0.0f ? std::optional<float>(v) : std::nullopt;
}

std::optional<Vec2> ReadSvgSize(std::ifstream& in) {
    in.seekg(0);
    std::string text(std::istreambuf_iterator<char>(in), {});
    size_t start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    size_t end = text.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    std::string root = text.substr(start, end - start);
    auto w = SvgLength(root, "width");
    auto h = SvgLength(root, "height");
    if (w && h) return Vec2{*w, *h};
    std::smatch m;
    std::regex viewBox(R"(viewBox\s*=\s*["']\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+))");
    if (std::regex_search(root, m, viewBox)) {
        float vw = std::strtof(m[1].str().c_str(), nullptr), vh = std::strtof(m[2].str().c_str(), nullptr);
        if (vw > 0 && vh > 0) {
            // One declared side keeps the view box's shape.
            if (w) return Vec2{*w, *w * vh / vw};
            if (h) return Vec2{*h * vw / vh, *h};
            return Vec2{vw, vh};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vec2> Image::ReadPictureSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    if (auto png = ReadPngSize(in)) return png;
    in.clear();
    return ReadSvgSize(in);
}

bool Image::SetNativeSize() {
    Node* node = GetNode();
    if (!node || sprite.empty()) return false;
    Runtime* runtime = Runtime::Current();
    const Resources& resources = runtime && runtime->GetResources() ? *runtime->GetResources() : Resources::Instance();
    auto file = resources.FindFile(sprite, {".svg", ".png"});
    if (!file) return false;
    auto size = ReadPictureSize(*file);
    if (!size) return false;
    node->SetSize(*size);
    return true;
}

void Image::Draw(const DrawContext& context) {
    Node* node = GetNode();
    if (!node) return;
    if (const Mask* mask = node->GetComponent<Mask>(); mask && mask->Enabled() && !mask->showMaskGraphic) return;
    DrawCommand command;
    command.kind = sprite.empty() ? DrawKind::Shape : DrawKind::Sprite;
    command.localRect = node->LocalRect();
    command.color = color;
    command.cornerRadius = cornerRadius;
    command.sprite = sprite;
    command.preserveAspect = preserveAspect;
    if (type == ImageType::Filled) {
        command.fillMethod = fillMethod;
        command.fillAmount = Clamp01(fillAmount);
        command.fillOrigin = fillOrigin;
        command.fillClockwise = fillClockwise;
    }
    context.Emit(std::move(command));
}

}  // namespace Engine
