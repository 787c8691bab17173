// Loading a level written in the map's text form straight into a fresh window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/unit/form_fixture.h"
#include "world/map_text.h"

namespace delvaro::testing {

// Starts a game on the given map as if it were built-in level `number`: 3 lives,
// 5 bombs, the help and title hidden, the clock running.
inline void StartTextLevel(TForm1& f, std::string_view text, int number = 1) {
    std::string error;
    MapPicture map;
    ASSERT_TRUE(ParseMapText(text, map, &error)) << error;
    f.level[number - 1] = map;
    f.NewGame(number, LevelSource::BuiltIn);
}

// Builds a map text from a few rows drawn at the top-left of an otherwise walled,
// earth-filled field. Rows shorter than 60 are padded with earth and a closing wall.
template <typename Rows>
std::string WalledMapOf(const Rows& rows) {
    std::string text;
    text += std::string(60, '#') + "\n";
    int y = 1;
    for (std::string_view r : rows) {
        std::string line = "#" + std::string(r);
        line.resize(59, ':');
        text += line + "#\n";
        ++y;
    }
    for (; y < 39; ++y) text += "#" + std::string(58, ':') + "#\n";
    text += std::string(60, '#') + "\n";
    return text;
}
inline std::string WalledMap(std::initializer_list<std::string_view> rows) {
    return WalledMapOf(rows);
}
inline std::string WalledMap(const std::vector<std::string>& rows) { return WalledMapOf(rows); }

}  // namespace delvaro::testing
