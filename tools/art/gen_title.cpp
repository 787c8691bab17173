// Renders the title picture: "Delvaro" in large blue-green letters on black, 400x300, as a progressive JPEG.
//
// Usage: delvaro-gen-title OUTPUT.jpg
//
// The letters are drawn here as strokes of constant width along straight and curved centre
// lines (a rounded geometric hand), anti-aliased from their exact distance to each pixel
// centre. They get a dark teal rim and a drop shadow, and a small diamond ornament sits
// under the word. Everything is computed from fixed numbers, so the output never changes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr double kPi = 3.14159265358979323846;

struct Segment {
    double ax, ay, bx, by;
};

// Centre lines of all strokes of the word.
struct Strokes {
    std::vector<Segment> segs;

    void Line(double ax, double ay, double bx, double by) { segs.push_back({ax, ay, bx, by}); }

    // Elliptical arc from angle a0 to a1 (degrees, counter-clockwise on screen, 0 = right).
    void Arc(double cx, double cy, double rx, double ry, double a0, double a1) {
        const int steps = std::max(8, static_cast<int>(std::fabs(a1 - a0) / 3.0));
        double px = cx + rx * std::cos(a0 * kPi / 180), py = cy - ry * std::sin(a0 * kPi / 180);
        for (int i = 1; i <= steps; ++i) {
            double a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
            double qx = cx + rx * std::cos(a), qy = cy - ry * std::sin(a);
            Line(px, py, qx, qy);
            px = qx;
            py = qy;
        }
    }

    double Distance(double x, double y) const {
        double best = 1e9;
        for (const Segment& s : segs) {
            double dx = s.bx - s.ax, dy = s.by - s.ay;
            double len2 = dx * dx + dy * dy;
            double k = len2 > 0 ? ((x - s.ax) * dx + (y - s.ay) * dy) / len2 : 0.0;
            k = std::clamp(k, 0.0, 1.0);
            double ex = x - (s.ax + k * dx), ey = y - (s.ay + k * dy);
            best = std::min(best, ex * ex + ey * ey);
        }
        return std::sqrt(best);
    }
};

// Metrics of the hand, in pixels.
constexpr double kStroke = 13.0;
constexpr double kHalf = kStroke / 2;
constexpr double kCapTop = 90.0;
constexpr double kBaseline = 172.0;
constexpr double kBowl = 18.0;  // radius of the round letters' centre line
constexpr double kGap = 7.0;    // ink to ink between letters

constexpr double kTopC = kCapTop + kHalf;                     // centre line of a cap top
constexpr double kBotC = kBaseline - kHalf;                   // centre line of the baseline
constexpr double kXTopC = kBotC - 2 * kBowl;                  // centre line of the x-height
constexpr double kMid = (kXTopC + kBotC) / 2;                 // middle of the x-height
constexpr double kRound = 2 * kBowl + kStroke;                // width of o, e, a

// Each letter adds its strokes with its left ink edge at x and returns its ink width.
double LetterD(Strokes& s, double x) {
    const double stem = x + kHalf, bowlX = stem + 12, rx = 27;
    const double cy = (kTopC + kBotC) / 2, ry = (kBotC - kTopC) / 2;
    s.Line(stem, kTopC, stem, kBotC);
    s.Line(stem, kTopC, bowlX, kTopC);
    s.Line(stem, kBotC, bowlX, kBotC);
    s.Arc(bowlX, cy, rx, ry, 90, -90);
    return bowlX + rx + kHalf - x;
}

double LetterE(Strokes& s, double x) {
    const double cx = x + kHalf + kBowl;
    s.Line(cx - kBowl, kMid, cx + kBowl, kMid);
    s.Arc(cx, kMid, kBowl, kBowl, 0, 318);
    return kRound;
}

double LetterL(Strokes& s, double x) {
    s.Line(x + kHalf, kTopC, x + kHalf, kBotC);
    return kStroke;
}

double LetterV(Strokes& s, double x) {
    const double w = 46;
    s.Line(x + kHalf, kXTopC, x + w / 2, kBotC);
    s.Line(x + w / 2, kBotC, x + w - kHalf, kXTopC);
    return w;
}

double LetterA(Strokes& s, double x) {
    const double cx = x + kHalf + kBowl;
    s.Arc(cx, kMid, kBowl, kBowl, 0, 360);
    s.Line(cx + kBowl, kXTopC, cx + kBowl, kBotC);
    return kRound;
}

double LetterR(Strokes& s, double x) {
    const double stem = x + kHalf, r = 17;
    s.Line(stem, kXTopC, stem, kBotC);
    s.Arc(stem + r, kXTopC + r, r, r, 180, 48);
    return kHalf + r + r * std::cos(48 * kPi / 180) + kHalf;
}

double LetterO(Strokes& s, double x) {
    s.Arc(x + kHalf + kBowl, kMid, kBowl, kBowl, 0, 360);
    return kRound;
}

Strokes Word() {
    using Letter = double (*)(Strokes&, double);
    const Letter letters[] = {LetterD, LetterE, LetterL, LetterV, LetterA, LetterR, LetterO};
    // Measure once, then lay the word out centred.
    double total = 0;
    for (Letter l : letters) {
        Strokes scratch;
        total += l(scratch, 0) + kGap;
    }
    total -= kGap;
    Strokes s;
    double x = std::round((kWidth - total) / 2);
    for (Letter l : letters) x += l(s, x) + kGap;
    return s;
}

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

// Coverage of a pixel by everything within `reach` of a centre line at distance d.
double Cover(double d, double reach) { return std::clamp(reach - d + 0.5, 0.0, 1.0); }

// Fill colour of the letters: pale aqua at the top, deep teal at the baseline.
Rgb Face(double y) {
    const Rgb top{150, 255, 228}, middle{0, 214, 186}, bottom{0, 128, 150};
    double k = std::clamp((y - kCapTop) / (kBaseline - kCapTop), 0.0, 1.0);
    return k < 0.5 ? Mix(top, middle, k * 2) : Mix(middle, bottom, (k - 0.5) * 2);
}

// The ornament under the word: a small diamond between two thin rules.
double OrnamentDistance(double x, double y, double cx, double cy) {
    const double a = 9, b = 11;  // half width and half height of the diamond
    double rhombus = (std::fabs(x - cx) / a + std::fabs(y - cy) / b - 1) * (a * b / std::hypot(a, b));
    auto rule = [&](double x0, double x1) {
        double k = std::clamp(x, x0, x1);
        return std::hypot(x - k, y - cy) - 1.0;
    };
    return std::min({rhombus, rule(cx - 110, cx - 18), rule(cx + 18, cx + 110)});
}

std::vector<uint8_t> Render() {
    const Strokes word = Word();
    const double rim = 2.5, shadowDx = 4, shadowDy = 4;
    const double ornX = kWidth / 2.0, ornY = kBaseline + 32;
    const Rgb rimColour{0, 72, 80}, shadowColour{0, 40, 52};
    std::vector<uint8_t> rgb(kWidth * kHeight * 3);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            const double d = word.Distance(x, y);
            const double ds = word.Distance(x - shadowDx, y - shadowDy);
            const double dOrn = OrnamentDistance(x, y, ornX, ornY);
            Rgb c{0, 0, 0};
            c = Mix(c, shadowColour, Cover(ds, kHalf + rim));
            c = Mix(c, rimColour, std::max(Cover(d, kHalf + rim), Cover(dOrn, rim)));
            // The face darkens a little towards its own edge, which rounds the strokes.
            double edge = std::clamp((kHalf - d) / kHalf, 0.0, 1.0);
            Rgb face = Mix(Mix(Face(y), rimColour, 0.35), Face(y), std::sqrt(edge));
            c = Mix(c, face, Cover(d, kHalf));
            c = Mix(c, Mix(Rgb{170, 255, 236}, Rgb{0, 150, 160}, (y - ornY + 11) / 22),
                    Cover(dOrn, 0));
            uint8_t* out = &rgb[(py * kWidth + px) * 3];
            out[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0, 255.0)));
            out[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0, 255.0)));
            out[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0, 255.0)));
        }
    return rgb;
}

// Progressive JPEG with a JFIF header, three components at full resolution, quality 90.
bool WriteJpeg(const char* path, const std::vector<uint8_t>& rgb) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::perror(path);
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);  // a library error here ends the tool with its message
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    for (int i = 0; i < 3; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[cinfo.next_scanline * kWidth * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fclose(f) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    return WriteJpeg(argv[1], Render()) ? 0 : 1;
}
