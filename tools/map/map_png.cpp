// delvaro-map png: a level map drawn with the atlas tiles into a PNG picture (libpng).
#include "tools/map/map_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/cli/cli.h"
#include "platform/files.h"
#include "platform/map_file.h"
#include "ui/atlas_file.h"
#include "ui/tiles.h"
#include "world/bmp_reader.h"
#include "world/level_files.h"
#include "world/map_facts.h"
#include "world/map_text.h"

namespace delvaro {

namespace embedded {
// The tile atlas file, embedded into this tool by the build (assets/atlas.bmp).
extern const uint8_t map_atlas_bmp[];
extern const size_t map_atlas_bmp_size;
}  // namespace embedded

namespace {

constexpr const char* Program = "delvaro-map";

// One line naming the file, and the status that says what kind of failure it was.
int Refuse(const char* file, int status, const std::string& reason) {
    return cli::Refuse(std::cerr, Program, status, std::string(file) + ": " + reason);
}

void DrawTile(const uint32_t* atlas, TilePos tile, int column, int row,
              std::vector<uint32_t>& pixels) {
    for (int dy = 0; dy < CellSize; ++dy) {
        const uint32_t* src = atlas + (tile.y + dy) * AtlasWidth + tile.x;
        uint32_t* dst = pixels.data() + (row * CellSize + dy) * MapPictureWidth + column * CellSize;
        std::memcpy(dst, src, CellSize * sizeof(uint32_t));
    }
}

// The map, read as the game reads a level file or as the text form.
bool ReadMap(const char* file, MapPicture& map) {
    std::string reason;
    if (ReadMapFile(file, MapForm::Either, &map, &reason)) return true;
    Refuse(file, cli::ExitBadInput, reason);
    return false;
}

// libpng reports an error by calling this, which must not return. Encoding into memory
// fails only for want of it, or of what the program itself carries.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    cli::Refuse(std::cerr, Program, cli::ExitNoResources, message);
    std::longjmp(png_jmpbuf(png), 1);
}

// libpng hands the encoded bytes here; the file is written whole once they are all there.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Encodes the RGB rows into `out`; only plain locals live here because of the longjmp.
bool EncodePng(std::vector<uint8_t>* out, const std::vector<uint8_t>& rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPng, FlushNothing);
    png_set_IHDR(png, info, MapPictureWidth, MapPictureHeight, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < MapPictureHeight; ++y)
        png_write_row(png, rgb.data() + static_cast<size_t>(y) * MapPictureWidth * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void DrawMapPicture(const MapPicture& map, const uint32_t* atlas, std::vector<uint32_t>& pixels) {
    pixels.assign(static_cast<size_t>(MapPictureWidth) * MapPictureHeight, 0);
    const MapCell start = StartOfMap(map);
    for (int x = 0; x < GridColumns; ++x) {
        for (int y = 0; y < GridRows; ++y) {
            CellKind kind = KindOfColour(map.At(x, y));
            // A second start is an empty tunnel.
            if (kind == Player && !(MapCell{x, y} == start)) kind = Empty;
            const TilePos tile = TileOfKind(kind);
            // An empty cell is painted plain black, whatever the black tile holds.
            if (map.At(x, y) == ClBlack) continue;
            DrawTile(atlas, tile, x, y, pixels);
        }
    }
    if (start.x < 0) DrawTile(atlas, TilePlayerDown, 1, 1, pixels);
}

int MapToPng(const char* file, const char* outPath) {
    std::string reason;
    if (!CheckOutputFile(outPath, file, &reason))
        return Refuse(outPath, cli::ExitBadOutput, "cannot be written: " + reason);
    MapPicture map;
    if (!ReadMap(file, map)) return cli::ExitBadInput;
    std::vector<uint32_t> atlas(AtlasWidth * AtlasHeight);
    // The tiles are built into the program: a damaged atlas is no fault of the input.
    if (!DecodeAtlas(embedded::map_atlas_bmp, embedded::map_atlas_bmp_size, atlas.data()))
        return cli::Refuse(std::cerr, Program, cli::ExitNoResources,
                           "the built-in tile atlas is damaged");
    std::vector<uint32_t> pixels;
    DrawMapPicture(map, atlas.data(), pixels);
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
    }
    std::vector<uint8_t> png;
    if (!EncodePng(&png, rgb)) return cli::ExitNoResources;
    if (!WriteOutputFile(outPath, png.data(), png.size(), &reason))
        return Refuse(outPath, cli::ExitBadOutput, "cannot be written: " + reason);
    return cli::ExitDone;
}

}  // namespace delvaro
