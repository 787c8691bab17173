// The level editor in the game's window: its picture drawn with the game's tiles and
// font, its keys and mouse, its boxes, and the map played in the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "platform/sdl/sdl_platform.h"
#include "ui/tiles.h"

namespace delvaro::sdl {

class EditorWindow final : public editor::EditorHost {
public:
    EditorWindow(SdlPlatform& platform, std::string path, const MapPicture& map, bool existed);
    // The editor's event loop, until it is left. Returns the program's exit status.
    int Run();

    int AskYesNoCancel(std::string_view question) override;
    void ShowMessage(std::string_view text) override;
    void PlayMap(const std::vector<uint8_t>& bitmap) override;
    void WatchRun(const std::vector<uint8_t>& bitmap,
                  const std::vector<editor::RunStep>& steps) override;
    void Leave() override { done_ = true; }

private:
    void Handle(const SDL_Event& e);
    void Draw(const Target& t);
    void Text(const Target& t, IRect clip, std::string_view text, int x, int y, Colour colour,
              bool bold = true);
    void Tile(const Target& t, IRect clip, TilePos tile, int x, int y);
    void Outline(const Target& t, IRect clip, IRect r, Colour colour);

    SdlPlatform& platform_;
    editor::Editor editor_;
    uint32_t atlas_[AtlasWidth * AtlasHeight] = {};
    bool done_ = false;
    bool closed_ = false;  // the window was closed while the map was played
    bool exposed_ = true;
};

}  // namespace delvaro::sdl
