// The keys a tape played in the window answers to, whichever front end reads them.
#pragma once

namespace delvaro {

// Esc ends the tape, Space pauses and goes on, + and - change its speed.
enum class ReplayKey { None, Stop, Pause, Faster, Slower };

}  // namespace delvaro
