// The page's key events translated as the game reads them: the same keys as on the desktop,
// the Latin places of the letters whatever the layout, and the boxes' answers.
#include <gtest/gtest.h>

#include "platform/web/keys.h"

namespace delvaro::web {
namespace {

KeyPress Key(const char* code, const char* key, bool ctrl = false, bool shift = false) {
    return KeyPress{code, key, ctrl, shift, false};
}

TEST(WebKeys, TheGamesKeysByTheirPlace) {
    struct Case {
        const char* code;
        const char* key;
        uint16_t vk;
    };
    const Case cases[] = {
        {"Enter", "Enter", VK_RETURN},
        {"NumpadEnter", "Enter", VK_RETURN},
        {"Escape", "Escape", VK_ESCAPE},
        {"Pause", "Pause", VK_PAUSE},
        {"F2", "F2", VK_F2},
        {"ArrowLeft", "ArrowLeft", VK_LEFT},
        {"ArrowUp", "ArrowUp", VK_UP},
        {"ArrowRight", "ArrowRight", VK_RIGHT},
        {"ArrowDown", "ArrowDown", VK_DOWN},
        // P pauses, in the Russian layout too, where that key types "з".
        {"KeyP", "p", VK_PAUSE},
        {"KeyP", "з", VK_PAUSE},
        // Other letters and digits by their Latin place, F1 to F12 as themselves.
        {"KeyV", "м", 'V'},
        {"KeyH", "h", 'H'},
        {"Digit7", "7", '7'},
        {"F1", "F1", 112},
        {"F12", "F12", 123},
        // Keys the game has no use for.
        {"F13", "F13", 0},
        {"F0", "F0", 0},
        {"F01", "F01", 0},
        {"F1x", "F1x", 0},
        {"F", "F", 0},
        {"Space", " ", 0},
        {"ShiftLeft", "Shift", 0},
        {"ControlLeft", "Control", 0},
        {"Unidentified", "Enter", VK_RETURN},
        {"", "Escape", VK_ESCAPE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKey(Key(c.code, c.key)), c.vk) << c.code << " " << c.key;
}

TEST(WebKeys, TheBrowsersUseIsPreventedOnlyForTheGamesKeys) {
    EXPECT_TRUE(IsGameKey(Key("ArrowLeft", "ArrowLeft", true)));  // Ctrl+arrow throws
    EXPECT_TRUE(IsGameKey(Key("ArrowUp", "ArrowUp", false, true)));
    EXPECT_TRUE(IsGameKey(Key("F2", "F2")));
    EXPECT_TRUE(IsGameKey(Key("Enter", "Enter")));
    EXPECT_TRUE(IsGameKey(Key("KeyP", "p")));
    EXPECT_TRUE(IsGameKey(Key("KeyM", "ь")));
    EXPECT_TRUE(IsGameKey(Key("KeyV", "м")));
    // The browser's own shortcuts stay the browser's.
    EXPECT_FALSE(IsGameKey(Key("KeyP", "p", true)));  // print
    EXPECT_FALSE(IsGameKey(Key("KeyR", "r", true)));  // reload
    EXPECT_FALSE(IsGameKey(Key("F5", "F5")));
    EXPECT_FALSE(IsGameKey(Key("F12", "F12")));
}

TEST(WebKeys, SoundKeyByPlaceOrLetter) {
    EXPECT_TRUE(IsSoundKey(Key("KeyM", "m")));
    EXPECT_TRUE(IsSoundKey(Key("KeyM", "ь")));
    EXPECT_TRUE(IsSoundKey(Key("Semicolon", "m")));  // a layout with M elsewhere
    EXPECT_FALSE(IsSoundKey(Key("KeyN", "n")));
}

TEST(WebKeys, ViewKeyByPlaceOrLetter) {
    EXPECT_TRUE(IsViewKey(Key("KeyV", "v")));
    EXPECT_TRUE(IsViewKey(Key("KeyV", "м")));
    EXPECT_FALSE(IsViewKey(Key("KeyB", "b")));
}

TEST(WebKeys, ShowMeKeyAndTheReplaysKeys) {
    EXPECT_TRUE(IsShowMeKey(Key("KeyH", "р")));
    EXPECT_TRUE(IsGameKey(Key("KeyH", "h")));
    EXPECT_EQ(ReplayKeyOf(Key("Escape", "Escape")), ReplayKey::Stop);
    EXPECT_EQ(ReplayKeyOf(Key("Space", " ")), ReplayKey::Pause);
    EXPECT_EQ(ReplayKeyOf(Key("Equal", "+", false, true)), ReplayKey::Faster);
    EXPECT_EQ(ReplayKeyOf(Key("NumpadAdd", "+")), ReplayKey::Faster);
    EXPECT_EQ(ReplayKeyOf(Key("Minus", "-")), ReplayKey::Slower);
    EXPECT_EQ(ReplayKeyOf(Key("NumpadSubtract", "-")), ReplayKey::Slower);
    EXPECT_EQ(ReplayKeyOf(Key("ArrowLeft", "ArrowLeft")), ReplayKey::None);
}

TEST(WebKeys, BoxAnswers) {
    struct Case {
        KeyPress key;
        BoxKey answer;
    };
    const Case cases[] = {
        {Key("Enter", "Enter"), BoxKey::Choose},
        {Key("Space", " "), BoxKey::Choose},
        {Key("Escape", "Escape"), BoxKey::Cancel},
        {Key("KeyY", "y"), BoxKey::Yes},
        {Key("KeyL", "д"), BoxKey::Yes},  // "Да" in the Russian layout
        {Key("KeyN", "n"), BoxKey::No},
        {Key("KeyY", "н"), BoxKey::No},  // "Нет": the Russian layout's н is Latin Y's key
        {Key("ArrowLeft", "ArrowLeft"), BoxKey::Previous},
        {Key("Tab", "Tab", false, true), BoxKey::Previous},
        {Key("Tab", "Tab"), BoxKey::Next},
        {Key("ArrowDown", "ArrowDown"), BoxKey::Next},
        {Key("KeyQ", "q"), BoxKey::None},
        {Key("KeyN", "n", true), BoxKey::None},  // Ctrl+N is the browser's
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxKeyOf(c.key), c.answer) << c.key.code << " " << c.key.key;
}

}  // namespace
}  // namespace delvaro::web
