// A fresh main window on the scripted platform for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/scripted/scripted_platform.h"
#include "ui/form.h"

namespace delvaro::testing {

// Builds a window of the given screen size and runs FormCreate.
struct FormFixture {
    explicit FormFixture(int width = 1024, int height = 768)
        : platform(width, height), form(std::make_unique<TForm1>(platform)) {
        form->FormCreate();
    }
    ScriptedPlatform platform;
    std::unique_ptr<TForm1> form;

    TForm1& f() { return *form; }
    WorldState& w() { return form->World; }
    uint32_t FieldPixel(int x, int y) const { return form->PlayField[y * FieldWidth + x]; }
    uint32_t AtlasPixel(int x, int y) const { return form->TileAtlas[y * AtlasWidth + x]; }

    // Whether the square at field (x, y) shows tile t, pixel for pixel.
    ::testing::AssertionResult ShowsTile(int x, int y, TilePos t) const {
        for (int r = 0; r < CellSize; ++r)
            for (int c = 0; c < CellSize; ++c)
                if (FieldPixel(x + c, y + r) != AtlasPixel(t.x + c, t.y + r))
                    return ::testing::AssertionFailure()
                           << "square (" << x << ", " << y << ") differs at (" << c << ", " << r
                           << ")";
        return ::testing::AssertionSuccess();
    }
};

inline ::testing::AssertionResult ShowsTile(const FormFixture& fx, int x, int y, TilePos t) {
    return fx.ShowsTile(x, y, t);
}

}  // namespace delvaro::testing
