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
};

}  // namespace delvaro::testing
