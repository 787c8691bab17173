// ScriptedPlatform: queued answers, recorded boxes, a clock advanced by the script.
#include "platform/scripted/scripted_platform.h"

#include "platform/files.h"

namespace delvaro {

// Answers the game from a script: questions take queued answers in order, boxes go to a log and
// then to the onBox hook, and file requests reach the real directory. Text is measured by counting
// characters, not bytes.
int ScriptedPlatform::TextWidth(std::string_view line, int charHeight) {
    int chars = 0;
    for (unsigned char c : line)
        if ((c & 0xC0) != 0x80) ++chars;  // count UTF-8 code points
    // Two characters give 14 at height 11 and 26 at height 21, even if they fill four bytes.
    return chars * (charHeight >= 20 ? 13 : 7);
}

void ScriptedPlatform::ShowMessage(std::string_view text) {
    boxes.push_back(Box{false, std::string(text), true});
    if (onBox) onBox(boxes.back());
}

bool ScriptedPlatform::AskYesNo(std::string_view text) {
    // Thrown before anything is logged, so `boxes` holds only questions that were answered.
    if (answers_.empty()) throw UnansweredQuestion(std::string(text));
    bool yes = answers_.front();
    answers_.pop_front();
    boxes.push_back(Box{true, std::string(text), yes});
    if (onBox) onBox(boxes.back());
    return yes;
}

bool ScriptedPlatform::FileExists(const char* name) { return RegularFileExists(name); }

bool ScriptedPlatform::ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                                uint64_t* fileSize) {
    return ReadRegularFile(name, buffer, capacity, length, fileSize);
}

}  // namespace delvaro
