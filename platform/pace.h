// What the main loop does next, the same in every front end: the clock's tick once its
// deadline has come, a held arrow's first repeat once it is due, or else a sleep until
// the earlier of the two (or until an event, when neither is waiting).
#pragma once

namespace delvaro {

enum class LoopStep { Tick, RepeatArrow, Sleep };

// `Time` is the front end's clock; `never` the time that never comes. `arrowWaiting`:
// an arrow is held and not yet repeating, its first repeat due at `repeatAt`. For a
// sleep, `*wake` is when it ends.
template <typename Time>
LoopStep NextLoopStep(Time now, bool clockRunning, Time deadline, bool arrowWaiting, Time repeatAt,
                      Time never, Time* wake) {
    if (clockRunning && now >= deadline) return LoopStep::Tick;
    if (arrowWaiting && now >= repeatAt) return LoopStep::RepeatArrow;
    *wake = clockRunning ? deadline : never;
    if (arrowWaiting && (*wake == never || repeatAt < *wake)) *wake = repeatAt;
    return LoopStep::Sleep;
}

}  // namespace delvaro
