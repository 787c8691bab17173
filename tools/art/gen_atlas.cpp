// Draws the 24 tiles as 30x30 pixel art and writes them as the 120x180 24-bit atlas bitmap.
//
// Usage: delvaro-gen-atlas OUTPUT.bmp
//
// Style: figures stand on black, lit from the top left, in three tones (light, main,
// shade) with a one-pixel dark outline; walls and earth fill their square. Everything is
// computed from fixed numbers and a fixed-seed generator, so the output never changes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "world/bmp_headers.h"

namespace {

using delvaro::BmpHeaders;
using delvaro::BmpHeadersSize;
using delvaro::PutBmpHeaders;

constexpr int TileSize = 30;
constexpr int AtlasWidth = 120;
constexpr int AtlasHeight = 180;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

// ---- canvas, masks, palettes ----------------------------------------------------------

struct Tile {
    std::array<Rgb, TileSize * TileSize> px{};
    static bool Inside(int x, int y) { return x >= 0 && x < TileSize && y >= 0 && y < TileSize; }
    Rgb Get(int x, int y) const { return Inside(x, y) ? px[y * TileSize + x] : Black; }
    void Put(int x, int y, Rgb c) {
        if (Inside(x, y)) px[y * TileSize + x] = c;
    }
};

struct Mask {
    std::array<bool, TileSize * TileSize> on{};
    bool operator()(int x, int y) const { return Tile::Inside(x, y) && on[y * TileSize + x]; }
    void Set(int x, int y, bool v = true) {
        if (Tile::Inside(x, y)) on[y * TileSize + x] = v;
    }
};

// A shape given by a test on pixel centres (x + 0.5, y + 0.5).
Mask Shape(const std::function<bool(double, double)>& inside) {
    Mask m;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) m.Set(x, y, inside(x + 0.5, y + 0.5));
    return m;
}

Mask Ellipse(double cx, double cy, double rx, double ry) {
    return Shape([=](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

Mask Rect(int x0, int y0, int x1, int y1) {  // inclusive corners
    Mask m;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) m.Set(x, y);
    return m;
}

Mask Union(const Mask& a, const Mask& b) {
    Mask m;
    for (size_t i = 0; i < m.on.size(); ++i) m.on[i] = a.on[i] || b.on[i];
    return m;
}

Mask Minus(const Mask& a, const Mask& b) {
    Mask m;
    for (size_t i = 0; i < m.on.size(); ++i) m.on[i] = a.on[i] && !b.on[i];
    return m;
}

Mask Intersect(const Mask& a, const Mask& b) {
    Mask m;
    for (size_t i = 0; i < m.on.size(); ++i) m.on[i] = a.on[i] && b.on[i];
    return m;
}

void Fill(Tile& t, const Mask& m, Rgb c) {
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            if (m(x, y)) t.Put(x, y, c);
}

// The ring of pixels just outside the mask (edge neighbours only, for a thin line).
Mask Ring(const Mask& m) {
    Mask r;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            if (!m(x, y) && (m(x - 1, y) || m(x + 1, y) || m(x, y - 1) || m(x, y + 1))) r.Set(x, y);
    return r;
}

void Outline(Tile& t, const Mask& m, Rgb c) { Fill(t, Ring(m), c); }

// Light, main, shade and outline tones of one material.
struct Ramp {
    Rgb light, main, shade, line;
};

// Shades the mask as a lit ball of centre (cx, cy) and radii (rx, ry); the light comes
// from the top left and a little from the front.
void FillBall(Tile& t, const Mask& m, const Ramp& ramp, double cx, double cy, double rx, double ry,
              double lightCut = 0.95, double shadeCut = 0.12) {
    const double lx = -0.50, ly = -0.62, lz = 0.60;
    const double len = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            if (!m(x, y)) continue;
            double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            double r2 = nx * nx + ny * ny;
            if (r2 > 1.0) {
                double r = std::sqrt(r2);
                nx /= r;
                ny /= r;
                r2 = 1.0;
            }
            double nz = std::sqrt(1.0 - r2);
            double d = (nx * lx + ny * ly + nz * lz) / len;
            t.Put(x, y, d > lightCut ? ramp.light : d > shadeCut ? ramp.main : ramp.shade);
        }
}

// Fixed-seed generator (xorshift32): the same scatter on every run.
struct Random {
    uint32_t s;
    explicit Random(uint32_t seed) : s(seed) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

enum class Facing { Down, Right, Up, Left };

// x of a feature drawn for a figure facing right, moved to the other side when it faces left.
int Fx(Facing f, int x) { return f == Facing::Left ? TileSize - 1 - x : x; }
// The same for a position measured in pixel edges rather than pixel indices.
double Fxd(Facing f, double x) { return f == Facing::Left ? TileSize - x : x; }

// A rectangle given for a figure facing right, mirrored when it faces left.
Mask FRect(Facing f, int x0, int y0, int x1, int y1) {
    int a = Fx(f, x0), b = Fx(f, x1);
    return Rect(std::min(a, b), y0, std::max(a, b), y1);
}

// ---- palettes ---------------------------------------------------------------------------

constexpr Ramp Yellow{{255, 255, 176}, {255, 255, 0}, {214, 168, 0}, {112, 64, 0}};
constexpr Ramp Olive{{176, 176, 64}, {127, 127, 9}, {88, 86, 8}, {44, 40, 4}};
constexpr Ramp CapRed{{255, 128, 112}, {255, 0, 0}, {176, 0, 16}, {84, 0, 8}};
constexpr Ramp BandGreen{{168, 255, 168}, {0, 255, 0}, {0, 168, 40}, {0, 76, 20}};
constexpr Ramp Skin{{255, 156, 96}, {255, 64, 0}, {196, 40, 0}, {96, 20, 0}};
constexpr Ramp StoneBrown{{230, 180, 120}, {192, 128, 64}, {140, 86, 40}, {70, 38, 14}};
constexpr Ramp Pearl{{255, 255, 255}, {255, 255, 255}, {196, 206, 228}, {104, 112, 140}};
constexpr Ramp BombGreen{{150, 220, 140}, {64, 160, 64}, {32, 128, 0}, {12, 56, 8}};

constexpr Rgb EyeWhite = White;
constexpr Rgb Pupil{16, 16, 24};
constexpr Rgb Speck{32, 0, 0};
constexpr Rgb Spark{255, 32, 0};
constexpr Rgb SparkHot{255, 208, 64};

// ---- the enemies ------------------------------------------------------------------------

// Eye: a white box of w by h pixels with its corners cut, a dark rim and a pupil.
void Eye(Tile& t, int x0, int y0, int w, int h, const Mask& pupil, Rgb rim) {
    Mask white = Rect(x0, y0, x0 + w - 1, y0 + h - 1);
    for (int cx : {x0, x0 + w - 1})
        for (int cy : {y0, y0 + h - 1}) white.Set(cx, cy, false);
    Outline(t, white, rim);
    Fill(t, white, EyeWhite);
    Fill(t, pupil, Pupil);
}

Mask YellowBody() {
    // A round blob sitting on a flat foot.
    return Shape([](double x, double y) {
        double dx = (x - 15.0) / 12.0, dy = (y - 16.5) / 11.5;
        return dx * dx + dy * dy <= 1.0 && y < 27.0;
    });
}

void DrawYellow(Tile& t, Facing f) {
    const bool side = f == Facing::Right || f == Facing::Left;
    // A little sprout on the crown, swept back in profile.
    Mask sprout = side ? Union(FRect(f, 11, 3, 12, 5), Ellipse(Fxd(f, 10.0), 2.8, 2.0, 1.6))
                       : Union(Rect(14, 3, 15, 5), Ellipse(15.0, 3.0, 2.0, 1.6));
    Mask all = Union(YellowBody(), sprout);
    Outline(t, all, Yellow.line);
    FillBall(t, all, Yellow, 15.0, 16.0, 12.5, 12.0);

    if (f == Facing::Down) {
        Eye(t, 8, 11, 4, 6, Rect(10, 14, 11, 16), Yellow.line);
        Eye(t, 18, 11, 4, 6, Rect(18, 14, 19, 16), Yellow.line);
        // Small mouth.
        Fill(t, Rect(13, 21, 16, 21), Yellow.line);
        t.Put(12, 20, Yellow.line);
        t.Put(17, 20, Yellow.line);
    } else if (side) {
        Eye(t, std::min(Fx(f, 20), Fx(f, 23)), 10, 4, 6, FRect(f, 22, 12, 23, 14), Yellow.line);
        // Mouth: a short line in from the front edge.
        Fill(t, FRect(f, 22, 21, 26, 21), Yellow.line);
        t.Put(Fx(f, 21), 20, Yellow.line);
    } else {
        // Seen from behind: a darker seam down the back.
        Fill(t, Rect(14, 8, 15, 8), Yellow.shade);
        Fill(t, Rect(15, 9, 15, 12), Yellow.shade);
    }
}

Mask OliveBody() {
    // A squat blob with two horns and a ragged hem of toes.
    Mask core = Shape([](double x, double y) {
        double dx = (x - 15.0) / 12.5, dy = (y - 16.0) / 10.5;
        return dx * dx + dy * dy <= 1.0 && y < 25.0;
    });
    Mask hem;
    for (int i = 0; i < 4; ++i) hem = Union(hem, Ellipse(6.5 + i * 17.0 / 3.0, 24.5, 2.6, 2.6));
    Mask horns = Shape([](double x, double y) {
        // Two wedges leaning outwards above the crown.
        for (double side : {-1.0, 1.0}) {
            double bx = 15.0 + side * 7.0;  // base centre
            double tipx = 15.0 + side * 10.5, tipy = 2.5;
            double k = (y - tipy) / (8.5 - tipy);
            if (k < 0 || k > 1) continue;
            double cx = tipx + (bx - tipx) * k, half = 0.5 + 2.0 * k;
            if (std::fabs(x - cx) <= half) return true;
        }
        return false;
    });
    return Union(Union(core, hem), horns);
}

void DrawOlive(Tile& t, Facing f) {
    Mask body = OliveBody();
    Outline(t, body, Olive.line);
    FillBall(t, body, Olive, 15.0, 15.5, 13.0, 12.0);
    if (f == Facing::Down) {
        Eye(t, 8, 13, 4, 4, Rect(10, 14, 11, 15), Olive.line);
        Eye(t, 18, 13, 4, 4, Rect(18, 14, 19, 15), Olive.line);
        // Angry brows, sloping down to the middle.
        for (int i = 0; i < 5; ++i) {
            Fill(t, Rect(7 + i, 9 + i / 2, 7 + i, 10 + i / 2), Olive.line);
            Fill(t, Rect(22 - i, 9 + i / 2, 22 - i, 10 + i / 2), Olive.line);
        }
        // Open O-shaped mouth.
        Mask o = Ellipse(15.0, 21.0, 2.6, 2.8);
        Outline(t, o, Olive.line);
        Fill(t, o, Pupil);
        Fill(t, Rect(14, 22, 15, 22), Rgb{150, 30, 20});
    } else if (f == Facing::Right || f == Facing::Left) {
        Eye(t, std::min(Fx(f, 19), Fx(f, 22)), 13, 4, 4, FRect(f, 21, 14, 22, 15), Olive.line);
        for (int i = 0; i < 5; ++i)
            Fill(t, FRect(f, 17 + i, 9 + i / 2, 17 + i, 10 + i / 2), Olive.line);
        // Half an O at the front edge.
        Mask o = Intersect(Ellipse(Fxd(f, 25.0), 21.0, 2.4, 2.8), body);
        Fill(t, Intersect(Ring(o), body), Olive.line);
        Fill(t, o, Pupil);
    } else {
        // From behind: a ridge down the back.
        Fill(t, Rect(14, 8, 15, 8), Olive.line);
        Fill(t, Rect(15, 9, 15, 13), Olive.line);
    }
}

// ---- the player -------------------------------------------------------------------------

void DrawPlayer(Tile& t, Facing f) {
    const double cx = 15.0, cy = 15.5, r = 12.4;
    const bool side = f == Facing::Right || f == Facing::Left;
    Mask head = Ellipse(cx, cy, r, r);
    Mask brim = side ? FRect(f, 23, 10, 28, 11) : Mask{};
    Outline(t, Union(head, brim), CapRed.line);

    // Bands of the head from the top: cap, green band, then face (front) or hair (back).
    Mask cap = Intersect(head, Rect(0, 0, 29, 10));
    Mask band = Intersect(head, Rect(0, 11, 29, 16));
    Mask lower = Intersect(head, Rect(0, 17, 29, 29));
    FillBall(t, cap, CapRed, cx, cy, r, r, 0.965);
    FillBall(t, band, BandGreen, cx, cy, r, r);
    Fill(t, Intersect(Ring(cap), band), BandGreen.line);  // seam under the cap

    if (!side) {
        Mask button = Ellipse(15.0, 2.6, 1.8, 1.4);
        Outline(t, Minus(button, head), CapRed.line);
        Fill(t, button, CapRed.light);
    }

    if (f == Facing::Down) {
        FillBall(t, lower, Skin, cx, cy, r, r, 0.95, 0.0);
        // White eyes on the band.
        Fill(t, Rect(9, 12, 12, 15), EyeWhite);
        Fill(t, Rect(17, 12, 20, 15), EyeWhite);
        Fill(t, Rect(10, 13, 11, 15), Pupil);
        Fill(t, Rect(18, 13, 19, 15), Pupil);
        // Smile.
        Fill(t, Rect(12, 23, 17, 23), Skin.line);
        t.Put(10, 21, Skin.line);
        t.Put(11, 22, Skin.line);
        t.Put(19, 21, Skin.line);
        t.Put(18, 22, Skin.line);
    } else if (f == Facing::Up) {
        FillBall(t, lower, CapRed, cx, cy, r, r);
        // The knot of the band and its two tails.
        Fill(t, Rect(14, 13, 15, 15), BandGreen.light);
        for (int i = 0; i < 5; ++i) {
            t.Put(13 - i / 2, 17 + i, BandGreen.main);
            t.Put(16 + i / 2, 17 + i, BandGreen.main);
            t.Put(12 - i / 2, 17 + i, BandGreen.shade);
            t.Put(17 + i / 2, 17 + i, BandGreen.shade);
        }
    } else {
        // Profile: face at the front, hair at the back, the brim sticking out forward.
        Mask face = Intersect(lower, Shape([=](double x, double y) {
                                  double fx = f == Facing::Right ? x : TileSize - x;
                                  return fx > 9.0 + 0.25 * (y - 17.0);
                              }));
        FillBall(t, lower, CapRed, cx, cy, r, r);
        FillBall(t, face, Skin, cx, cy, r, r, 0.95, 0.0);
        Fill(t, Minus(brim, head), CapRed.main);
        Fill(t, FRect(f, 23, 11, 28, 11), CapRed.shade);
        // One eye at the front of the band.
        Fill(t, FRect(f, 20, 12, 23, 15), EyeWhite);
        Fill(t, FRect(f, 22, 13, 23, 15), Pupil);
        // Smile near the front.
        Fill(t, FRect(f, 21, 23, 24, 23), Skin.line);
        t.Put(Fx(f, 25), 22, Skin.line);
        t.Put(Fx(f, 20), 22, Skin.line);
    }
}

// ---- walls and earth --------------------------------------------------------------------

// Bricks of the given size in courses that shift by half a brick; the pattern wraps
// around the square so that neighbouring squares join up.
void DrawBricks(Tile& t, int brickW, const std::vector<int>& courses, Rgb face, Rgb light, Rgb dark,
                Rgb grain, uint32_t seed) {
    Random rnd(seed);
    int y0 = 0;
    for (size_t row = 0; row < courses.size(); ++row) {
        int h = courses[row];
        int shift = (row % 2) ? brickW / 2 : 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = 0; x < TileSize; ++x) {
                int u = ((x - shift) % brickW + brickW) % brickW;  // position in the brick
                int v = y - y0;
                Rgb c = face;
                if (v == h - 1 || u == brickW - 1)
                    c = dark;
                else if (v == 0 || u == 0)
                    c = light;
                t.Put(x, y, c);
            }
        // A few grains on each brick face.
        for (int k = 0; k < 5; ++k) {
            int x = rnd.Below(TileSize), y = y0 + 1 + rnd.Below(h - 2);
            if (t.Get(x, y) == face) t.Put(x, y, grain);
        }
        y0 += h;
    }
}

void DrawHardWall(Tile& t) {
    DrawBricks(t, 15, {8, 7, 8, 7}, {255, 64, 0}, {255, 160, 128}, {192, 0, 0}, {228, 44, 0},
               0x5eed1);
}

void DrawSoftWall(Tile& t) {
    DrawBricks(t, 10, {5, 5, 5, 5, 5, 5}, {255, 0, 255}, {255, 160, 255}, {160, 32, 64},
               {220, 0, 216}, 0x5eed2);
}

void DrawEarth(Tile& t) {
    const Rgb base{155, 93, 56}, dark{118, 68, 38}, darker{92, 52, 30}, light{178, 116, 74};
    Fill(t, Rect(0, 0, 29, 29), base);
    Random rnd(0xea27);
    for (int k = 0; k < 34; ++k) {
        int x = rnd.Below(TileSize), y = rnd.Below(TileSize);
        t.Put(x, y, dark);
        if (k % 3 == 0) t.Put((x + 1) % TileSize, y, darker);
        if (k % 4 == 1) t.Put(x, (y + 1) % TileSize, dark);
    }
    for (int k = 0; k < 12; ++k) {
        int x = rnd.Below(TileSize), y = rnd.Below(TileSize);
        if (t.Get(x, y) == base) t.Put(x, y, light);
    }
}

// ---- boulders, diamonds, bombs ----------------------------------------------------------

Mask BoulderShape() {
    return Shape([](double x, double y) {
        double dx = x - 15.0, dy = y - 15.5;
        double a = std::atan2(dy, dx);
        double r = 11.8 + 0.7 * std::sin(3.0 * a + 0.6) + 0.45 * std::cos(5.0 * a + 1.3);
        return dx * dx / 1.05 + dy * dy <= r * r;
    });
}

void DrawBoulder(Tile& t) {
    Mask rock = BoulderShape();
    Outline(t, rock, StoneBrown.line);
    FillBall(t, rock, StoneBrown, 15.0, 15.5, 12.5, 12.0, 0.90, 0.35);
    // Specks, kept off the outline so the silhouette stays clean.
    Random rnd(0x570e);
    int placed = 0;
    while (placed < 16) {
        int x = 4 + rnd.Below(22), y = 4 + rnd.Below(22);
        if (!rock(x, y) || !rock(x - 1, y) || !rock(x + 1, y) || !rock(x, y - 1) || !rock(x, y + 1))
            continue;
        if (t.Get(x, y) == Speck) continue;
        t.Put(x, y, Speck);
        if (placed % 4 == 0 && rock(x + 2, y)) t.Put(x + 1, y, Speck);
        ++placed;
    }
    // A crack.
    const int crack[][2] = {{19, 7}, {19, 8}, {20, 9}, {20, 10}, {21, 11}};
    for (auto& p : crack) t.Put(p[0], p[1], StoneBrown.line);
}

// Red sparks bursting from the foot of a figure (something crushed under it).
void FootSparks(Tile& t) {
    // Three small stars on the ground line, with rays flying out to the sides.
    const int stars[][2] = {{6, 26}, {15, 27}, {23, 26}};
    for (auto& p : stars) {
        const int x = p[0], y = p[1];
        t.Put(x, y, SparkHot);
        t.Put(x - 1, y, Spark);
        t.Put(x + 1, y, Spark);
        t.Put(x, y - 1, Spark);
        t.Put(x, y + 1, Spark);
    }
    const int rays[][2] = {{4, 24},  {3, 23},  {3, 27},  {2, 28},  {25, 24}, {26, 23},
                           {26, 27}, {27, 28}, {11, 28}, {19, 28}, {12, 27}, {18, 27}};
    for (auto& p : rays) t.Put(p[0], p[1], Spark);
}

Rgb Lerp(Rgb a, Rgb b, double k) {
    auto m = [k](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>(std::lround(p + (q - p) * k));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb Brighten(Rgb c, int d) {
    auto m = [d](uint8_t p) { return static_cast<uint8_t>(std::clamp(p + d, 0, 255)); };
    return {m(c.r), m(c.g), m(c.b)};
}

void DrawDiamond(Tile& t) {
    const Rgb top{181, 205, 237}, bottom{114, 127, 221}, line{40, 48, 128};
    const double cx = 15.0, cy = 15.0, rx = 12.6, ry = 13.6;
    Mask gem = Shape(
        [=](double x, double y) { return std::fabs(x - cx) / rx + std::fabs(y - cy) / ry <= 1.0; });
    Outline(t, gem, line);
    // Shaded from the top row of the gem to its bottom row.
    int y0 = TileSize, y1 = -1;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            if (gem(x, y)) y0 = std::min(y0, y), y1 = std::max(y1, y);
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < TileSize; ++x)
            if (gem(x, y)) t.Put(x, y, Lerp(top, bottom, double(y - y0) / (y1 - y0)));
    // Facets: an inner rhombus edged lighter on its upper sides, darker on its lower sides.
    Mask table = Shape([=](double x, double y) {
        return std::fabs(x - cx) / (rx * 0.52) + std::fabs(y - cy) / (ry * 0.52) <= 1.0;
    });
    Mask edge = Ring(table);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            if (edge(x, y)) t.Put(x, y, Brighten(t.Get(x, y), y < 15 ? 34 : -30));
    // Glints.
    t.Put(9, 11, White);
    t.Put(10, 10, White);
    t.Put(9, 10, White);
    t.Put(11, 9, {230, 240, 255});
    t.Put(8, 12, {230, 240, 255});
    t.Put(15, 4, {236, 244, 255});
}

void DrawBomb(Tile& t) {
    // A drop: a round belly narrowing to a neck at the top.
    Mask drop = Shape([](double x, double y) {
        double dx = x - 15.0, dy = y - 18.0;
        if (dx * dx + dy * dy <= 9.6 * 9.6) return true;
        // Straight sides from the neck at (15, 5.5) down to the belly's tangents.
        double t = (y - 5.5) / (18.0 - 5.5);
        if (t < 0 || t > 1) return false;
        return std::fabs(dx) <= 1.2 + 6.8 * t;
    });
    Outline(t, drop, BombGreen.line);
    FillBall(t, drop, BombGreen, 15.0, 17.0, 11.0, 12.0, 0.90, 0.36);
    // A metal cap on the neck.
    const Rgb capLight{200, 200, 190}, capDark{110, 110, 104};
    Fill(t, Rect(13, 5, 17, 6), capLight);
    Fill(t, Rect(16, 5, 17, 6), capDark);
    for (int x = 12; x <= 18; ++x) t.Put(x, 4, BombGreen.line);
    t.Put(12, 5, BombGreen.line);
    t.Put(18, 5, BombGreen.line);
    // Fuse curling up to the right, lit at the end.
    const Rgb fuse{196, 156, 100};
    const int cord[][2] = {{15, 3}, {16, 2}, {17, 2}, {18, 1}, {19, 1}, {20, 2}};
    for (auto& p : cord) t.Put(p[0], p[1], fuse);
    const Rgb flameOut{255, 96, 0}, flameIn{255, 230, 64};
    const int out[][2] = {{21, 1}, {22, 2}, {21, 3}, {23, 1}, {22, 0}, {24, 3}, {20, 4}};
    for (auto& p : out) t.Put(p[0], p[1], flameOut);
    t.Put(21, 2, flameIn);
    t.Put(22, 1, White);
}

void DrawExtraLife(Tile& t) {
    Mask body = YellowBody();
    Outline(t, body, Pearl.line);
    FillBall(t, body, Pearl, 15.0, 16.0, 12.5, 12.0, 0.5, 0.05);
    // Closed happy eyes and a wide smile, pink cheeks.
    const Rgb ink{40, 44, 64}, cheek{255, 168, 196}, mouth{200, 40, 72};
    const int eyes[][2] = {{9, 14},  {10, 13}, {11, 13}, {12, 14},
                           {17, 14}, {18, 13}, {19, 13}, {20, 14}};
    for (auto& p : eyes) t.Put(p[0], p[1], ink);
    Fill(t, Rect(6, 17, 8, 18), cheek);
    Fill(t, Rect(21, 17, 23, 18), cheek);
    Mask smile = Intersect(Ellipse(15.0, 18.5, 5.0, 4.2), Rect(0, 19, 29, 29));
    Outline(t, smile, ink);
    Fill(t, smile, mouth);
    Fill(t, Rect(12, 19, 17, 19), White);
}

void DrawBombCrate(Tile& t) {
    const Rgb body{96, 160, 128}, frameLight{64, 192, 128}, frameDark{0, 96, 128};
    const Rgb plank{80, 140, 112}, line{0, 48, 64};
    const int x0 = 3, y0 = 4, x1 = 26, y1 = 26;
    Fill(t, Rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1), line);
    Fill(t, Rect(x0, y0, x1, y1), body);
    // Frame two pixels wide, bevelled: each rim pixel takes the side of its nearest edge,
    // light on top and left, dark on bottom and right (ties go to the light side).
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int toLight = std::min(x - x0, y - y0), toDark = std::min(x1 - x, y1 - y);
            if (std::min(toLight, toDark) >= 2) continue;
            t.Put(x, y, toDark < toLight ? frameDark : frameLight);
        }
    // Planks behind the flame.
    for (int x = x0 + 2; x <= x1 - 2; ++x) {
        t.Put(x, 11, plank);
        t.Put(x, 18, plank);
    }
    // Nails at the corners of the panel.
    for (int nx : {x0 + 3, x1 - 3})
        for (int ny : {y0 + 3, y1 - 3}) t.Put(nx, ny, line);
    // Small red flame in the middle.
    const Rgb flame{255, 0, 0}, flameMid{255, 128, 0}, flameCore{255, 232, 96},
        flameLine{112, 0, 0};
    Mask outer = Shape([](double x, double y) {
        double dx = x - 15.0, dy = y - 19.0;
        if (dx * dx / (4.6 * 4.6) + dy * dy / (3.6 * 3.6) <= 1.0) return true;
        double t = (y - 9.0) / (19.0 - 9.0);  // 0 at the tip, 1 at the belly
        if (t < 0 || t > 1) return false;
        return std::fabs(dx - 1.2 * (1 - t)) <= 4.6 * std::sqrt(t);
    });
    Outline(t, outer, flameLine);
    Fill(t, outer, flame);
    Mask mid = Shape([](double x, double y) {
        double dx = x - 15.0, dy = y - 20.0;
        if (dx * dx / (2.6 * 2.6) + dy * dy / (2.2 * 2.2) <= 1.0) return true;
        double t = (y - 14.0) / 6.0;
        if (t < 0 || t > 1) return false;
        return std::fabs(dx - 0.6 * (1 - t)) <= 2.6 * std::sqrt(t);
    });
    Fill(t, mid, flameMid);
    Fill(t, Ellipse(15.0, 20.8, 1.3, 1.4), flameCore);
}

void DrawDebris(Tile& t) {
    // 27 lone white pixels, none touching another, scattered evenly by rejection.
    Random rnd(0xdeb215);
    std::vector<std::pair<int, int>> dots;
    while (dots.size() < 27) {
        int x = 1 + rnd.Below(28), y = 1 + rnd.Below(28);
        bool ok = true;
        for (auto& [px, py] : dots)
            if ((px - x) * (px - x) + (py - y) * (py - y) < 12) ok = false;
        if (ok) dots.push_back({x, y});
    }
    for (auto& [x, y] : dots) t.Put(x, y, White);
}

// ---- the atlas ----------------------------------------------------------------------------

std::vector<Rgb> DrawAtlas() {
    std::array<Tile, 24> tiles{};
    auto at = [&](int c, int r) -> Tile& { return tiles[r * 4 + c]; };
    const Facing order[4] = {Facing::Down, Facing::Right, Facing::Up, Facing::Left};
    for (int c = 0; c < 4; ++c) {
        DrawYellow(at(c, 0), order[c]);
        DrawOlive(at(c, 1), order[c]);
        DrawPlayer(at(c, 2), order[c]);
    }
    DrawHardWall(at(0, 3));
    DrawBoulder(at(1, 3));
    DrawExtraLife(at(2, 3));
    // at(3, 3) stays black.
    DrawDiamond(at(0, 4));
    DrawBoulder(at(1, 4));
    FootSparks(at(1, 4));
    DrawBomb(at(2, 4));
    DrawDiamond(at(3, 4));
    FootSparks(at(3, 4));
    DrawDebris(at(0, 5));
    DrawSoftWall(at(1, 5));
    DrawBombCrate(at(2, 5));
    DrawEarth(at(3, 5));

    std::vector<Rgb> image(AtlasWidth * AtlasHeight, Black);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            for (int y = 0; y < TileSize; ++y)
                for (int x = 0; x < TileSize; ++x)
                    image[(r * TileSize + y) * AtlasWidth + c * TileSize + x] = at(c, r).Get(x, y);
    return image;
}

// The 64,854-byte file: file header, info header, then bottom-up BGR rows.
std::vector<uint8_t> EncodeBitmap(const std::vector<Rgb>& image) {
    const uint32_t rowBytes = AtlasWidth * 3;  // 360, already a multiple of 4
    const uint32_t imageBytes = rowBytes * AtlasHeight;
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    BmpHeaders h;
    h.FileSize = BmpHeadersSize + imageBytes;
    h.PixelOffset = BmpHeadersSize;
    h.Width = AtlasWidth;
    h.Height = AtlasHeight;  // positive: bottom-up
    h.BitsPerPixel = 24;     // no compression, no palette
    h.ImageSize = imageBytes;
    h.XPixelsPerMetre = 3798;
    h.YPixelsPerMetre = 3798;
    PutBmpHeaders(out, h);
    for (int y = AtlasHeight - 1; y >= 0; --y)
        for (int x = 0; x < AtlasWidth; ++x) {
            const Rgb& c = image[y * AtlasWidth + x];
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> bytes = EncodeBitmap(DrawAtlas());
    std::string reason;
    if (!delvaro::WriteOutputFile(argv[1], bytes.data(), bytes.size(), &reason)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    return 0;
}
