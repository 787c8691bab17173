// FormKeyDown: the command keys (Esc, Enter, F2, Pause) ahead of the arrows.
#include "ui/form.h"

namespace delvaro {

bool TForm1::AskWithClockStopped(std::string_view question) {
    const bool wasRunning = Timer1.Enabled;
    SetClock(false);
    if (platform_.AskYesNo(question)) return true;
    // A paused game stays paused; a running one runs on with a fresh interval.
    SetClock(wasRunning);
    return false;
}

void TForm1::FormKeyDown(uint16_t Key, ShiftState Shift) {
    // The modifiers play no part in the commands.
    if (Key == VK_ESCAPE) {
        if (AskWithClockStopped("Выйти из игры?")) platform_.RequestQuit();
        return;
    }

    if (Key == VK_RETURN) {
        if (!AskWithClockStopped("Начать новую игру?")) return;
        WriteCounter(Label4, 3);
        WriteCounter(Label14, 5);
        World.LevelNumber = 1;
        SetPanelVisible(Panel2, false);
        if (platform_.FileExists(LevelFileName(1).c_str()))
            World.ExternalLevels =
                platform_.AskYesNo("Обнаружены внешние уровни!!!\r\nНачать игру с ними?") ? 1 : 0;
        else
            World.ExternalLevels = 0;
        if (image2.Visible) SetImageVisible(image2, false);
        startlevel();
        return;
    }

    if (Key == VK_F2) {
        if (Panel2.Visible || World.GameHalted != 0) return;
        if (!AskWithClockStopped("Начать уровень заново с потерей одной жизни?")) return;
        SetClock(false);
        // The same loss of a life as any other, without a cause and so without a
        // message while lives remain. Either way the level is over: the handler ends.
        [[maybe_unused]] const LevelFlow ended = LoseLife("");
        return;
    }

    if (Key == VK_PAUSE) {
        if (World.GameHalted == 0) SetClock(!Timer1.Enabled);
        return;
    }

    ArrowKey(Key, Shift);
}

}  // namespace delvaro
