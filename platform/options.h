// The game's command line: the options a player can give `delvaro`.
//
// Every option is an addition around the rules: without any, the game plays exactly
// as it always has.
#pragma once

#include <ostream>
#include <string>

#include "platform/cli/cli.h"

namespace delvaro {

struct GameOptions {
    int scale = 0;                 // 1 to 8 real pixels a logical pixel; 0 chooses from the screen
    int firstLevel = 0;            // built-in level a new game starts at, 1 to 15; 0 is level 1
    bool mute = false;             // start with the sound off
    bool edgeView = false;         // --view edges: the field held at the map's edges
    const char* record = nullptr;  // the tape the game is written to as it is played
    const char* replay = nullptr;  // the tape shown in the window before the title
    std::string editPath;          // --edit FILE: the level editor on that map instead of the game
};

// Reads argv into `options`. --help and --version are answered on `out`; a bad or
// unknown option gets one line on `err`.
cli::Outcome ParseGameOptions(int argc, char** argv, GameOptions* options, std::ostream& out,
                              std::ostream& err);

// The text --help prints.
extern const char* const GameUsage;

}  // namespace delvaro
