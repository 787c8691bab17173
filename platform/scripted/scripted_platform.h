// ScriptedPlatform: the stand-in for the window system used by tests and delvaro-sim.
//
// Answers to questions are queued in advance; boxes are counted, the last few kept (and
// can be echoed as they happen); the clock is a flag that the script advances by whole
// intervals; sound cues are written down, not played; mouse events are sent by the test;
// nothing is drawn and nothing sleeps. Files are the real working directory's.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace delvaro {

// Thrown when a question finds no queued answer.
struct UnansweredQuestion : std::runtime_error {
    explicit UnansweredQuestion(const std::string& text) : std::runtime_error(text) {}
};

class ScriptedPlatform : public Platform {
public:
    struct Box {
        bool question = false;
        std::string text;
        bool answer = false;  // questions only
    };

    ScriptedPlatform(int width = 1024, int height = 768) : width_(width), height_(height) {}

    void SetScreen(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void QueueAnswer(bool yes) { answers_.push_back(yes); }
    size_t PendingAnswers() const { return answers_.size(); }

    // The boxes shown: how many, the first, and the last few. A run of millions of
    // questions keeps no more than `Kept` and the first.
    class BoxLog {
    public:
        static constexpr size_t Kept = 16;
        size_t size() const { return total_; }
        bool empty() const { return total_ == 0; }
        // Box `i`, counted from the first shown; only the first and the last Kept are
        // still held.
        const Box& operator[](size_t i) const {
            if (i == 0 && total_ > 0) return first_;
            if (i >= total_ || total_ - i > Kept) throw std::out_of_range("box no longer held");
            return ring_[i % Kept];
        }
        const Box& front() const { return (*this)[0]; }
        const Box& back() const { return (*this)[total_ - 1]; }
        void push_back(Box box) {
            if (total_ == 0) first_ = box;
            ring_[total_++ % Kept] = std::move(box);
        }

    private:
        Box first_{};
        std::array<Box, Kept> ring_{};
        size_t total_ = 0;
    };
    BoxLog boxes;
    // Called as each box is shown (after the answer is taken, for a question).
    std::function<void(const Box&)> onBox;

    bool clockRunning = false;
    int clockStarts = 0;  // how many times the clock was switched on
    bool pointerVisible = true;
    bool quitRequested = false;
    int repaints = 0;

    // The sound cues since the last TakeCues, in order. Fixed room: a cue that finds it
    // full is only counted, and nothing is allocated.
    static constexpr int CueCapacity = 256;
    SoundCue cues[CueCapacity]{};
    int cueCount = 0;
    int cuesDropped = 0;
    // Forgets the cues written down so far.
    void TakeCues() {
        cueCount = 0;
        cuesDropped = 0;
    }

    int ScreenWidth() override { return width_; }
    int ScreenHeight() override { return height_; }
    // A fixed advance per character keeps widths reproducible without any font file:
    // 7 pixels a character at height 11, 13 at height 21.
    int TextWidth(std::string_view line, int charHeight) override;
    void ClockChanged(bool running) override {
        clockRunning = running;
        if (running) ++clockStarts;
    }
    void ShowMessage(std::string_view text) override;
    bool AskYesNo(std::string_view text) override;
    void RepaintNow() override { ++repaints; }
    void SetPointerVisible(bool visible) override { pointerVisible = visible; }
    void RequestQuit() override { quitRequested = true; }
    bool FileExists(const char* name) override;
    bool ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                  uint64_t* fileSize) override;
    void Cue(SoundCue cue) override {
        if (cueCount < CueCapacity)
            cues[cueCount++] = cue;
        else
            ++cuesDropped;
    }

    void SetMouseReceiver(MouseReceiver* receiver) override { mouse_ = receiver; }
    // Sends a mouse event as the pointer would, to the receiver set (if any).
    void SendMouse(const MouseEvent& event) {
        if (mouse_ != nullptr) mouse_->MouseInput(event);
    }

private:
    MouseReceiver* mouse_ = nullptr;
    int width_, height_;
    std::deque<bool> answers_;
};

}  // namespace delvaro
