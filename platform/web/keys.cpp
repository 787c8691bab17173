// Translating the page's key events into virtual-key codes and modifier flags.
#include "platform/web/keys.h"

#include "world/map_text.h"

namespace delvaro::web {

namespace {

struct Named {
    std::string_view code;
    uint16_t vk;
};

constexpr Named NamedKeys[] = {
    {"Enter", VK_RETURN},     {"NumpadEnter", VK_RETURN}, {"Escape", VK_ESCAPE},
    {"Pause", VK_PAUSE},      {"ArrowLeft", VK_LEFT},     {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN},
};

constexpr uint16_t VkF1 = 112;

}  // namespace

uint16_t VirtualKey(const KeyPress& key) {
    for (const Named& n : NamedKeys)
        if (key.code == n.code) return n.vk;
    // Some keyboards report no place for a key, only what it is.
    if (key.code.empty() || key.code == "Unidentified") {
        if (key.key == "Enter") return VK_RETURN;
        if (key.key == "Escape") return VK_ESCAPE;
        if (key.key == "Pause") return VK_PAUSE;
    }
    // Many laptops have no Pause key: P does all that Pause does. It is the key where P
    // stands on a Latin keyboard, so a Russian layout's "З" is it too.
    if (key.code == "KeyP") return VK_PAUSE;
    const std::string_view c = key.code;
    if (c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z')
        return static_cast<uint16_t>(c[3]);
    if (c.size() == 6 && c.substr(0, 5) == "Digit" && c[5] >= '0' && c[5] <= '9')
        return static_cast<uint16_t>(c[5]);
    int32_t n = 0;
    if (c.size() >= 2 && c[0] == 'F' && c[1] != '0' && ParseNumber(c.substr(1), 1, 12, &n))
        return static_cast<uint16_t>(VkF1 + n - 1);
    return 0;
}

bool IsSoundKey(const KeyPress& key) {
    return key.code == "KeyM" || key.key == "m" || key.key == "M";
}

bool IsShowMeKey(const KeyPress& key) {
    return key.code == "KeyH" || key.key == "h" || key.key == "H";
}

ReplayKey ReplayKeyOf(const KeyPress& key) {
    const std::string_view c = key.code, k = key.key;
    if (c == "Escape") return ReplayKey::Stop;
    if (c == "Space") return ReplayKey::Pause;
    if (k == "+" || k == "=" || c == "NumpadAdd" || c == "Equal") return ReplayKey::Faster;
    if (k == "-" || c == "NumpadSubtract" || c == "Minus") return ReplayKey::Slower;
    return ReplayKey::None;
}

bool IsViewKey(const KeyPress& key) {
    return key.code == "KeyV" || key.key == "v" || key.key == "V";
}

bool IsGameKey(const KeyPress& key) {
    const uint16_t vk = VirtualKey(key);
    if (IsArrow(vk) || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_F2) return true;
    // The letter keys alone; with Ctrl or Alt they stay the browser's shortcuts.
    if (key.ctrl || key.alt) return false;
    return vk == VK_PAUSE || IsSoundKey(key) || IsViewKey(key) || IsShowMeKey(key) ||
           key.code == "Space" || key.code == "Tab" || ReplayKeyOf(key) != ReplayKey::None;
}

ShiftState Modifiers(const KeyPress& key) {
    ShiftState s;
    s.Shift = key.shift;
    s.Ctrl = key.ctrl;
    s.Alt = key.alt;
    return s;
}

BoxKey BoxKeyOf(const KeyPress& key) {
    const std::string_view c = key.code;
    if (c == "Enter" || c == "NumpadEnter" || c == "Space") return BoxKey::Choose;
    if (c == "Escape") return BoxKey::Cancel;
    if (c == "ArrowLeft" || c == "ArrowUp") return BoxKey::Previous;
    if (c == "ArrowRight" || c == "ArrowDown") return BoxKey::Next;
    if (c == "Tab") return key.shift ? BoxKey::Previous : BoxKey::Next;
    // The answers' first letters, Latin or Russian, in whatever layout types them; with
    // Ctrl or Alt they are the browser's shortcuts.
    if (key.ctrl || key.alt) return BoxKey::None;
    const std::string_view k = key.key;
    if (k == "y" || k == "Y" || k == "д" || k == "Д") return BoxKey::Yes;
    if (k == "n" || k == "N" || k == "н" || k == "Н") return BoxKey::No;
    return BoxKey::None;
}

}  // namespace delvaro::web
