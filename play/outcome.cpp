// LoseLife and win_check: how a level ends, with a restart, the next level or game over.
#include <cstring>
#include <limits>

#include "ui/form.h"

namespace delvaro {

namespace {

// Joins message parts into a fixed buffer: a lost life or a won level needs no allocation.
struct MessageText {
    char text[TLabel::TextCapacity + 128];
    size_t length = 0;

    MessageText& operator<<(std::string_view part) {
        size_t n = part.size();
        if (n > sizeof text - 1 - length) n = sizeof text - 1 - length;
        std::memcpy(text + length, part.data(), n);
        length += n;
        text[length] = '\0';
        return *this;
    }
    std::string_view view() const { return std::string_view(text, length); }
};

constexpr std::string_view GameCompleteMessage =
    "Поздравляю!!!\r\nВы прошли все уровни!!!\r\nИгра окончена";

}  // namespace

LevelFlow TForm1::LoseLife(std::string_view cause) {
    SetClock(false);
    AddToCounter(Label4, -1);
    if (ReadCounter(Label4) > 0) {
        platform_.Cue(SoundCue::LifeLost);
        if (!cause.empty()) {
            MessageText m;
            m << cause << "\r\nПопробуйте еще раз";
            platform_.ShowMessage(m.view());
        }
        startlevel();
    } else {
        platform_.Cue(SoundCue::GameLost);
        MessageText m;
        if (!cause.empty()) m << cause << "\r\n";
        m << "Вы проиграли";
        platform_.ShowMessage(m.view());
        World.GameHalted = 1;
        ReturnToTitle();
    }
    return LevelFlow::Ended;
}

bool TForm1::win_check() {
    // A counter at or below zero counts as none left.
    if (ReadCounter(Label11) > 0) return false;
    if (ReadCounter(Label2) > 0) return false;
    if (ReadCounter(Label10) > 0) return false;

    SetClock(false);
    // Past the greatest level number there is no next level: the game is complete there.
    const bool lastNumber = World.LevelNumber == std::numeric_limits<int32_t>::max();
    if (!lastNumber) World.LevelNumber += 1;

    bool another;
    if (lastNumber) {
        another = false;
    } else if (World.ExternalLevels == 1) {
        another = platform_.FileExists(LevelFileName(World.LevelNumber).c_str());
    } else {
        another = World.LevelNumber <= BuiltInLevels;
    }

    if (another) {
        platform_.Cue(SoundCue::LevelWon);
        // The caption still names the level just finished; startlevel rewrites it.
        MessageText m;
        m << "Поздравляю!!!\r\nВы прошли " << Label7.Caption()
          << "!\r\nДля продолжения нажмите 'OK'";
        platform_.ShowMessage(m.view());
        startlevel();
    } else {
        platform_.Cue(SoundCue::GameWon);
        platform_.ShowMessage(GameCompleteMessage);
        World.GameHalted = 1;
        ReturnToTitle();
    }
    return true;
}

}  // namespace delvaro
