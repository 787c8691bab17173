// Renders the title picture: "Delvaro" in large blue-green letters on black, 400x300, as a
// progressive JPEG.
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
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/files.h"

namespace {

constexpr int Width = 400;
constexpr int Height = 300;
constexpr double Pi = 3.14159265358979323846;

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
        double px = cx + rx * std::cos(a0 * Pi / 180), py = cy - ry * std::sin(a0 * Pi / 180);
        for (int i = 1; i <= steps; ++i) {
            double a = (a0 + (a1 - a0) * i / steps) * Pi / 180;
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
constexpr double Stroke = 13.0;
constexpr double Half = Stroke / 2;
constexpr double CapTop = 90.0;
constexpr double Baseline = 172.0;
constexpr double Bowl = 18.0;  // radius of the round letters' centre line
constexpr double Gap = 7.0;    // ink to ink between letters

constexpr double TopC = CapTop + Half;       // centre line of a cap top
constexpr double BotC = Baseline - Half;     // centre line of the baseline
constexpr double XTopC = BotC - 2 * Bowl;    // centre line of the x-height
constexpr double Mid = (XTopC + BotC) / 2;   // middle of the x-height
constexpr double Round = 2 * Bowl + Stroke;  // width of o, e, a

// Each letter adds its strokes with its left ink edge at x and returns its ink width.
double LetterD(Strokes& s, double x) {
    const double stem = x + Half, bowlX = stem + 12, rx = 27;
    const double cy = (TopC + BotC) / 2, ry = (BotC - TopC) / 2;
    s.Line(stem, TopC, stem, BotC);
    s.Line(stem, TopC, bowlX, TopC);
    s.Line(stem, BotC, bowlX, BotC);
    s.Arc(bowlX, cy, rx, ry, 90, -90);
    return bowlX + rx + Half - x;
}

double LetterE(Strokes& s, double x) {
    const double cx = x + Half + Bowl;
    s.Line(cx - Bowl, Mid, cx + Bowl, Mid);
    s.Arc(cx, Mid, Bowl, Bowl, 0, 318);
    return Round;
}

double LetterL(Strokes& s, double x) {
    s.Line(x + Half, TopC, x + Half, BotC);
    return Stroke;
}

double LetterV(Strokes& s, double x) {
    const double w = 46;
    s.Line(x + Half, XTopC, x + w / 2, BotC);
    s.Line(x + w / 2, BotC, x + w - Half, XTopC);
    return w;
}

double LetterA(Strokes& s, double x) {
    const double cx = x + Half + Bowl;
    s.Arc(cx, Mid, Bowl, Bowl, 0, 360);
    s.Line(cx + Bowl, XTopC, cx + Bowl, BotC);
    return Round;
}

double LetterR(Strokes& s, double x) {
    const double stem = x + Half, r = 17;
    s.Line(stem, XTopC, stem, BotC);
    s.Arc(stem + r, XTopC + r, r, r, 180, 48);
    return Half + r + r * std::cos(48 * Pi / 180) + Half;
}

double LetterO(Strokes& s, double x) {
    s.Arc(x + Half + Bowl, Mid, Bowl, Bowl, 0, 360);
    return Round;
}

Strokes Word() {
    using Letter = double (*)(Strokes&, double);
    const Letter letters[] = {LetterD, LetterE, LetterL, LetterV, LetterA, LetterR, LetterO};
    // Measure once, then lay the word out centred.
    double total = 0;
    for (Letter l : letters) {
        Strokes scratch;
        total += l(scratch, 0) + Gap;
    }
    total -= Gap;
    Strokes s;
    double x = std::round((Width - total) / 2);
    for (Letter l : letters) x += l(s, x) + Gap;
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
    double k = std::clamp((y - CapTop) / (Baseline - CapTop), 0.0, 1.0);
    return k < 0.5 ? Mix(top, middle, k * 2) : Mix(middle, bottom, (k - 0.5) * 2);
}

// The ornament under the word: a small diamond between two thin rules.
double OrnamentDistance(double x, double y, double cx, double cy) {
    const double a = 9, b = 11;  // half width and half height of the diamond
    double rhombus =
        (std::fabs(x - cx) / a + std::fabs(y - cy) / b - 1) * (a * b / std::hypot(a, b));
    auto rule = [&](double x0, double x1) {
        double k = std::clamp(x, x0, x1);
        return std::hypot(x - k, y - cy) - 1.0;
    };
    return std::min({rhombus, rule(cx - 110, cx - 18), rule(cx + 18, cx + 110)});
}

std::vector<uint8_t> Render() {
    const Strokes word = Word();
    const double rim = 2.5, shadowDx = 4, shadowDy = 4;
    const double ornX = Width / 2.0, ornY = Baseline + 32;
    const Rgb rimColour{0, 72, 80}, shadowColour{0, 40, 52};
    std::vector<uint8_t> rgb(Width * Height * 3);
    for (int py = 0; py < Height; ++py)
        for (int px = 0; px < Width; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            const double d = word.Distance(x, y);
            const double ds = word.Distance(x - shadowDx, y - shadowDy);
            const double dOrn = OrnamentDistance(x, y, ornX, ornY);
            Rgb c{0, 0, 0};
            c = Mix(c, shadowColour, Cover(ds, Half + rim));
            c = Mix(c, rimColour, std::max(Cover(d, Half + rim), Cover(dOrn, rim)));
            // The face darkens a little towards its own edge, which rounds the strokes.
            double edge = std::clamp((Half - d) / Half, 0.0, 1.0);
            Rgb face = Mix(Mix(Face(y), rimColour, 0.35), Face(y), std::sqrt(edge));
            c = Mix(c, face, Cover(d, Half));
            c = Mix(c, Mix(Rgb{170, 255, 236}, Rgb{0, 150, 160}, (y - ornY + 11) / 22),
                    Cover(dOrn, 0));
            uint8_t* out = &rgb[(py * Width + px) * 3];
            out[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0, 255.0)));
            out[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0, 255.0)));
            out[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0, 255.0)));
        }
    return rgb;
}

// Progressive JPEG with a JFIF header, three components at full resolution, quality 90.
bool WriteJpeg(const char* path, const std::vector<uint8_t>& rgb) {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);  // a library error here ends the tool with its message
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &bytes, &size);
    cinfo.image_width = Width;
    cinfo.image_height = Height;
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
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[cinfo.next_scanline * Width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The picture is written whole once it is complete, or the old one stays.
    std::string reason;
    const bool written = delvaro::WriteOutputFile(path, bytes, size, &reason);
    std::free(bytes);
    if (!written) std::fprintf(stderr, "delvaro-gen-title: %s: %s\n", path, reason.c_str());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    return WriteJpeg(argv[1], Render()) ? 0 : 1;
}
