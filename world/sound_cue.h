// SoundCue: the moments of the game that have a sound, and the name of each sound's file.
#pragma once

#include <cstdint>
#include <string_view>

namespace delvaro {

enum class SoundCue : uint8_t {
    Landing,      // a falling stone or diamond comes to rest
    Blast,        // bombs go off (one cue for a tick's blasts, however many)
    EnemyKilled,  // an enemy crushed or blown up
    Diamond,      // a diamond taken
    BombCrate,    // a bomb crate taken
    ExtraLife,    // an extra life taken
    BombThrown,   // a bomb put down beside the player
    Push,         // a stone or bomb pushed one cell
    Dig,          // earth dug away
    LifeLost,     // a life lost, lives remain
    LevelWon,     // a level cleared, the next one follows
    GameWon,      // the last level cleared
    GameLost,     // the last life lost
};

constexpr int SoundCueCount = 13;

// The sound of each cue, as assets/sounds/NAME.wav, in the order of SoundCue.
constexpr std::string_view SoundCueNames[SoundCueCount] = {
    "landing", "blast", "enemy_killed", "diamond",   "bomb_crate", "extra_life", "bomb_thrown",
    "push",    "dig",   "life_lost",    "level_won", "game_won",   "game_lost",
};

constexpr std::string_view SoundCueName(SoundCue cue) {
    return SoundCueNames[static_cast<int>(cue)];
}

}  // namespace delvaro
