#include "engine/sdl/SdlFonts.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlTextWorker.h"
#include "engine/storage/Resources.h"

namespace Engine {

namespace {

constexpr size_t kMaxOpenFonts = 48;
// Open faces kept per font file at sizes of their own. FreeType sets up hinting once per face
// (0.3-0.6 ms before the first glyph), while moving an open face to another size costs a few
// microseconds: text that grows or shrinks runs through many sizes, so past this many faces
// the one used longest ago is moved to the size asked for instead of opening another.
constexpr int kFacesPerFile = 4;

// FreeType lets faces be used on several threads, one thread per face, but opening and closing
// them go through the one library they share.
std::mutex& FaceMutex() {
    static std::mutex mutex;
    return mutex;
}

const char* const kMainNames[4] = {"Quicksand-Light", "Quicksand-Regular", "Quicksand-Medium", "Quicksand-Bold"};
const char* const kSystemMainDirs[] = {"/usr/share/fonts/truetype/quicksand/"};
const char* const kSystemFallbackDirs[] = {"/usr/share/fonts/truetype/noto/", "/usr/share/fonts/noto/",
                                           "/usr/share/fonts/truetype/dejavu/"};

// Letters the rounded face lacks come from Noto Sans; arrows, ticks and stars from the symbol faces.
std::vector<std::string> FallbackNames(bool bold) {
    if (bold) return {"NotoSans-Bold", "NotoSansSymbols-Bold", "NotoSansSymbols2-Regular", "DejaVuSans-Bold"};
    return {"NotoSans-Regular", "NotoSansSymbols-Regular", "NotoSansSymbols2-Regular", "DejaVuSans"};
}

// Next code point of utf8 at i; ill-formed bytes read as U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    size_t len = lead < 0x80             ? 1
                 : (lead & 0xE0) == 0xC0 ? 2
                 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? lead : len == 2 ? (lead & 0x1F) : len == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

template <size_t N>
std::filesystem::path FindFontFile(const std::string& name, const char* const (&systemDirs)[N]) {
    Runtime* runtime = Runtime::Current();
    const Resources& resources = runtime && runtime->GetResources() ? *runtime->GetResources() : Resources::Instance();
    if (auto found = resources.FindFile("Fonts/" + name, {".ttf", ".otf"})) return *found;
    for (const char* dir : systemDirs) {
        std::filesystem::path candidate = std::filesystem::path(dir) / (name + ".ttf");
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace

SdlFontLibrary::SdlFontLibrary() = default;

SdlFontLibrary::~SdlFontLibrary() {
    CloseAll();
}

void SdlFontLibrary::Resolve() {
    if (resolved) return;
    resolved = true;
    std::array<std::filesystem::path, 4> mains;
    for (int st = 0; st < 4; ++st) mains[st] = FindFontFile(kMainNames[st], kSystemMainDirs);
    for (int st = 0; st < 4; ++st) {
        // A missing weight borrows the nearest one so a label never loses its text.
        std::filesystem::path main = mains[st];
        for (int d = 1; d < 4 && main.empty(); ++d) {
            if (st - d >= 0 && !mains[st - d].empty())
                main = mains[st - d];
            else if (st + d < 4 && !mains[st + d].empty())
                main = mains[st + d];
        }
        faces[st].clear();
        if (!main.empty()) faces[st].push_back(main);
        for (const std::string& name : FallbackNames(st == static_cast<int>(FontStyle::Bold))) {
            std::filesystem::path file = FindFontFile(name, kSystemFallbackDirs);
            if (!file.empty() && std::find(faces[st].begin(), faces[st].end(), file) == faces[st].end())
                faces[st].push_back(file);
        }
    }
    if (faces[1].empty())
        Log::Warn("no font files found (Fonts/ in the assets, Quicksand or Noto Sans); text will not show");
}

bool SdlFontLibrary::HasFonts() {
    Resolve();
    return !faces[1].empty();
}

const std::vector<std::filesystem::path>& SdlFontLibrary::Faces(FontStyle style) {
    Resolve();
    return faces[static_cast<int>(style)];
}

TTF_Font* SdlFontLibrary::Font(FontStyle style, int face, int pixelSize) {
    const auto& files = Faces(style);
    if (face < 0 || face >= static_cast<int>(files.size())) return nullptr;
    const std::filesystem::path& file = files[static_cast<size_t>(face)];
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const std::string key = file.string();
    OpenFont* oldest = nullptr;
    int faces = 0;
    for (auto& f : open) {
        if (f.file != key) continue;
        if (f.size == pixelSize) {
            f.lastUse = ++useCounter;
            return f.font;
        }
        ++faces;
        // The measuring size is used all the time; never move it.
        if (f.size != kMeasureSize && (!oldest || f.lastUse < oldest->lastUse)) oldest = &f;
    }
    if (oldest && faces >= kFacesPerFile && TTF_SetFontSize(oldest->font, pixelSize) == 0) {
        oldest->size = pixelSize;
        oldest->lastUse = ++useCounter;
        return oldest->font;
    }
    if (open.size() >= kMaxOpenFonts) {
        // The measuring size is used all the time; never let it go.
        auto victim = std::min_element(open.begin(), open.end(), [](const OpenFont& a, const OpenFont& b) {
            bool aKeep = a.size == kMeasureSize, bKeep = b.size == kMeasureSize;
            if (aKeep != bKeep) return bKeep;
            return a.lastUse < b.lastUse;
        });
        {
            std::lock_guard<std::mutex> lock(FaceMutex());
            TTF_CloseFont(victim->font);
        }
        open.erase(victim);
    }
    TTF_Font* font = nullptr;
    {
        std::lock_guard<std::mutex> lock(FaceMutex());
        font = TTF_OpenFont(key.c_str(), pixelSize);
    }
    if (!font) {
        Log::Warn("cannot open font " + key + ": " + TTF_GetError());
        return nullptr;
    }
    // Light hinting with subpixel positions keeps advances proportional to the size, so text
    // measured at one size lines up when drawn at another.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    open.push_back({key, pixelSize, font, ++useCounter});
    return font;
}

void SdlFontLibrary::Split(std::string_view utf8, FontStyle style, std::vector<Piece>& out) {
    out.clear();
    if (utf8.empty()) return;
    const int faceCount = static_cast<int>(Faces(style).size());
    if (faceCount <= 1) {
        out.push_back({utf8, 0});
        return;
    }
    size_t i = 0;
    size_t pieceStart = 0;
    int pieceFace = 0;
    while (i < utf8.size()) {
        size_t at = i;
        char32_t cp = NextCodePoint(utf8, i);
        // Spaces and controls stay with whatever they sit next to; a character no face has is
        // left to the main face, which draws its missing-glyph box.
        int face = pieceFace;
        if (cp > 0x20) {
            face = 0;
            for (int f = 0; f < faceCount; ++f) {
                TTF_Font* font = Font(style, f, kMeasureSize);
                if (font && TTF_GlyphIsProvided32(font, cp)) {
                    face = f;
                    break;
                }
            }
        }
        if (at == 0) {
            pieceFace = face;
        } else if (face != pieceFace) {
            out.push_back({utf8.substr(pieceStart, at - pieceStart), pieceFace});
            pieceStart = at;
            pieceFace = face;
        }
    }
    out.push_back({utf8.substr(pieceStart), pieceFace});
}

float SdlFontLibrary::MeasurePixels(std::string_view utf8, FontStyle style, int pixelSize) {
    Split(utf8, style, scratch);
    float width = 0.0f;
    std::string piece;
    for (const Piece& p : scratch) {
        TTF_Font* font = Font(style, p.face, pixelSize);
        if (!font) continue;
        piece.assign(p.text);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0) width += static_cast<float>(w);
    }
    return width;
}

int SdlFontLibrary::AscentPixels(FontStyle style, int pixelSize) {
    TTF_Font* font = Font(style, 0, pixelSize);
    return font ? TTF_FontAscent(font) : 0;
}

int SdlFontLibrary::LineSkipPixels(FontStyle style, int pixelSize) {
    TTF_Font* font = Font(style, 0, pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

SDL_Surface* SdlFontLibrary::RenderRun(std::string_view utf8, FontStyle style, int pixelSize, int* baseline) {
    if (utf8.find_first_not_of(" \t") == std::string_view::npos) return nullptr;
    std::vector<Piece> pieces;
    Split(utf8, style, pieces);
    struct Rendered {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Rendered> parts;
    int width = 0, above = 0, below = 0;
    const SDL_Color white{255, 255, 255, 255};
    std::string text;
    for (const Piece& p : pieces) {
        TTF_Font* font = Font(style, p.face, pixelSize);
        if (!font) continue;
        text.assign(p.text);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
        if (!s) continue;
        int ascent = TTF_FontAscent(font);
        parts.push_back({s, ascent});
        width += s->w;
        above = std::max(above, ascent);
        below = std::max(below, s->h - ascent);
    }
    if (parts.empty()) return nullptr;
    if (baseline) *baseline = above;
    if (parts.size() == 1 && parts[0].ascent == above) return parts[0].surface;

    SDL_Surface* combined =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(above + below, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (combined) SDL_FillRect(combined, nullptr, SDL_MapRGBA(combined->format, 255, 255, 255, 0));
    int x = 0;
    for (auto& part : parts) {
        if (combined) {
            SDL_SetSurfaceBlendMode(part.surface, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, above - part.ascent, part.surface->w, part.surface->h};
            SDL_BlitSurface(part.surface, nullptr, combined, &dst);
        }
        x += part.surface->w;
        SDL_FreeSurface(part.surface);
    }
    return combined;
}

void SdlFontLibrary::CloseAll() {
    background.reset();
    std::lock_guard<std::mutex> lock(FaceMutex());
    for (auto& f : open) TTF_CloseFont(f.font);
    open.clear();
}

void SdlFontLibrary::UseFacesOf(SdlFontLibrary& other) {
    for (int st = 0; st < 4; ++st) faces[st] = other.Faces(static_cast<FontStyle>(st));
    resolved = true;
}

bool SdlFontLibrary::WaitForBackground(std::chrono::steady_clock::time_point deadline) {
    return !background || background->WaitIdle(deadline);
}

SdlTextWorker& SdlFontLibrary::Background() {
    if (!background) background = std::make_unique<SdlTextWorker>(*this);
    return *background;
}

}  // namespace Engine
