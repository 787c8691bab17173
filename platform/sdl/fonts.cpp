// The labels' typeface found, measured and rendered through SDL_ttf and fontconfig.
//
// DejaVu Sans Bold when it is there, else whatever fontconfig offers as a bold
// sans-serif with Cyrillic letters.
#include "platform/sdl/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace delvaro::sdl {

namespace {

// Finds a bold and a regular face with Cyrillic letters, then measures and renders single lines of
// text with them. Open chooses the two faces and has to succeed before text can be drawn. After
// that, Get opens a face at a height on first use and keeps the handle in open_, and measuring and
// rendering both go through it, so a line is drawn with the same font that measured it.
constexpr const char* DejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* DejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr Uint32 CyrillicZhe = 0x0416;  // "Ж", in every text the HUD shows

// Asks fontconfig for a sans-serif face with Russian letters, bold or regular.
bool MatchSans(bool bold, std::string* path, long* index, bool* isBold) {
    if (!FcInit()) return false;
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddString(want, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    // Both substitutions have to run on the pattern before FcFontMatch: the first applies the
    // configured rules, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    if (got == nullptr) return false;

    bool ok = false;
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    // FcFontMatch returns the nearest face, not one that meets every wish, so the letters are
    // checked here before the match is accepted.
    if (FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(got, FC_CHARSET, 0, &chars) == FcResultMatch &&
        FcCharSetHasChar(chars, CyrillicZhe) && FcCharSetHasChar(chars, 'A')) {
        // A face that states no weight counts as regular and so as not bold.
        int idx = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(got, FC_INDEX, 0, &idx);
        FcPatternGetInteger(got, FC_WEIGHT, 0, &weight);
        *path = reinterpret_cast<const char*>(file);
        *index = idx;
        *isBold = weight >= FC_WEIGHT_DEMIBOLD;
        ok = true;
    }
    // The file name and the character set belong to this pattern, so the path is copied out before
    // it is destroyed.
    FcPatternDestroy(got);
    return ok;
}

}  // namespace

// Fonts are closed before TTF_Quit, since they need the library that opened them.
FontSet::~FontSet() {
    for (Sized& s : open_) TTF_CloseFont(s.font);
    open_.clear();
    if (started_) TTF_Quit();
}

// Opens the face at a trial height just to look for the Cyrillic letter; this handle is closed
// again and never enters open_.
bool FontSet::Usable(const Face& face) {
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), 11, face.index);
    if (f == nullptr) return false;
    bool ok = TTF_GlyphIsProvided32(f, CyrillicZhe) != 0;
    TTF_CloseFont(f);
    return ok;
}

bool FontSet::Open(std::string* error) {
    // A second Open after a failed one skips TTF_Init, so the destructor's single TTF_Quit matches
    // a single start.
    if (!started_) {
        if (TTF_Init() != 0) {
            *error = std::string("cannot start the font renderer: ") + TTF_GetError();
            return false;
        }
        started_ = true;
    }

    bold_ = Face{DejaVuBold, 0, false};
    if (!Usable(bold_)) {
        bool isBold = false;
        bold_ = Face{};
        // MatchSans fills in the path that Usable then reads, so the order matters; Usable also
        // proves that SDL_ttf can open the match.
        if (!MatchSans(true, &bold_.path, &bold_.index, &isBold) || !Usable(bold_)) {
            *error =
                "no bold sans-serif font with Cyrillic letters was found "
                "(install fonts-dejavu-core)";
            return false;
        }
        bold_.synthetic = !isBold;
    }

    // The boxes' text reads better in the regular weight; the bold face will do.
    regular_ = Face{DejaVuRegular, 0, false};
    // A missing regular face is no error: the bold one, already proven usable, takes its place.
    if (!Usable(regular_)) {
        bool isBold = false;
        regular_ = Face{};
        if (!MatchSans(false, &regular_.path, &regular_.index, &isBold) || !Usable(regular_))
            regular_ = bold_;
    }
    return true;
}

TTF_Font* FontSet::Get(int charHeight, bool bold) {
    if (charHeight < 1) charHeight = 1;
    for (const Sized& s : open_)
        if (s.size == charHeight && s.bold == bold) return s.font;
    const Face& face = bold ? bold_ : regular_;
    // Without a chosen face there is no font; callers answer null with a width of 0, an empty mask
    // or the bare character height.
    if (face.path.empty()) return nullptr;
    // SDL_ttf's point sizes are pixels of em height at its default 72 dots per inch,
    // so the size is the character height itself; at 11 the lines are 13 apart.
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), charHeight, face.index);
    if (f == nullptr) return nullptr;
    // The style stays on the cached handle, so later calls get it without setting it again.
    if (bold && face.synthetic) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    open_.push_back(Sized{charHeight, bold, f});
    return f;
}

int FontSet::Width(std::string_view line, int charHeight, bool bold) {
    TTF_Font* f = Get(charHeight, bold);
    if (f == nullptr || line.empty()) return 0;
    // A string_view need not end in a zero byte, which SDL_ttf needs.
    std::string text(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int FontSet::LogicalWidth(std::string_view line, int charHeight, int scale) {
    if (scale <= 1) return Width(line, charHeight, true);
    // Measured at the real size, then rounded up: at scale 2 a width of 101 gives (101 + 1) / 2 =
    // 51, and 51 * 2 = 102 still holds the text.
    return (Width(line, charHeight * scale, true) + scale - 1) / scale;
}

int FontSet::LineSkip(int charHeight, bool bold) {
    TTF_Font* f = Get(charHeight, bold);
    return f == nullptr ? charHeight : TTF_FontLineSkip(f);
}

void FontSet::Render(std::string_view line, int charHeight, bool bold, bool underline, Mask* out) {
    // Emptied first, so that an early return never leaves the previous line in the mask.
    out->width = out->height = 0;
    out->alpha.clear();
    TTF_Font* f = Get(charHeight, bold);
    if (f == nullptr || line.empty()) return;

    // TTF_SetFontStyle replaces the whole style, so a synthetic bold must be named again along
    // with the underline.
    const int plain = (bold && bold_.synthetic) ? TTF_STYLE_BOLD : 0;
    if (underline) TTF_SetFontStyle(f, plain | TTF_STYLE_UNDERLINE);
    std::string text(line);
    // White is enough, as only the alpha is kept; Blend supplies the colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    // The handle is shared through open_, so the underline comes off even when rendering failed.
    if (underline) TTF_SetFontStyle(f, plain);
    if (s == nullptr) return;

    SDL_Surface* argb = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
        argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != nullptr) {
        out->width = argb->w;
        out->height = argb->h;
        out->alpha.resize(static_cast<size_t>(argb->w) * argb->h);
        for (int y = 0; y < argb->h; ++y) {
            // Rows are stepped by the pitch in bytes, which may be more than width * 4.
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                out->alpha[static_cast<size_t>(y) * argb->w + x] =
                    static_cast<uint8_t>(row[x] >> 24);
        }
        // Only a converted copy is freed here; the rendered surface is freed once, below.
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
}

}  // namespace delvaro::sdl
