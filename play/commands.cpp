// FormKeyDown: the command keys (Esc, Enter, F2, Pause) ahead of the arrows, and the
// new game that Enter starts.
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

void TForm1::NewGame(int32_t level, LevelSource source) {
    WriteCounter(Label4, StartingLives);
    WriteCounter(Label14, StartingBombs);
    World.LevelNumber = level;
    SetPanelVisible(Panel2, false);
    // The question comes with the help already hidden and the title still shown.
    bool external = source == LevelSource::External;
    if (source == LevelSource::AskIfFilesFound && platform_.FileExists(LevelFileName(1).c_str()))
        external = platform_.AskYesNo("Обнаружены внешние уровни!!!\r\nНачать игру с ними?");
    World.ExternalLevels = external ? 1 : 0;
    // The player's own files always begin with the first.
    if (external && source == LevelSource::AskIfFilesFound) World.LevelNumber = 1;
    SetImageVisible(image2, false);
    // The clock is already stopped after a confirmed question; a harness may start a
    // game with it running.
    SetClock(false);
    startlevel();
}

void TForm1::FormKeyDown(uint16_t Key, ShiftState Shift) {
    // The modifiers play no part in the commands.
    if (Key == VK_ESCAPE) {
        if (AskWithClockStopped("Выйти из игры?")) platform_.RequestQuit();
        return;
    }

    if (Key == VK_RETURN) {
        if (!AskWithClockStopped("Начать новую игру?")) return;
        NewGame(FirstBuiltInLevel, LevelSource::AskIfFilesFound);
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
        if (World.GameHalted == 0) {
            SetClock(!Timer1.Enabled);
            ShowPauseNotice(!Timer1.Enabled);
        }
        return;
    }

    ArrowKey(Key, Shift);
}

}  // namespace delvaro
