// The mixer on a buffer: voices summed and clamped, repeats not stacked, voices freed,
// stolen and stopped, and the request queue's limit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/mixer.h"

namespace delvaro {
namespace {

// A clip's bytes: little-endian 16-bit samples.
std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    for (int16_t s : samples) {
        // The cast to uint16_t gives negative samples their two's complement bits before they are
        // split: -200 is 0xFF38 and becomes 0x38, 0xFF.
        b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
        b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return b;
}

// The clip points into the vector and does not own it, so the bytes must stay alive and unchanged
// while a mixer may play them. That is why the tests keep them in named variables. The length is
// in samples, two bytes each.
SoundClip ClipOf(const std::vector<uint8_t>& bytes) {
    return SoundClip{bytes.data(), static_cast<uint32_t>(bytes.size() / 2)};
}

// One call stands for one buffer of the audio side. Requests made by Play take effect here, so
// where a test places this call decides which requests fall into the same buffer.
std::vector<int16_t> MixOnce(Mixer& m, int frames) {
    std::vector<int16_t> out(frames, 12345);  // whatever was there before is overwritten
    m.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, SumsTheVoicesSampleBySample) {
    const auto a = Bytes({100, -200, 300, 4000});
    const auto b = Bytes({1, 2, 3, 4, 5, 6});
    Mixer m;
    m.SetClip(SoundCue::Dig, ClipOf(a));
    m.SetClip(SoundCue::Push, ClipOf(b));
    ASSERT_TRUE(m.Play(SoundCue::Dig));
    ASSERT_TRUE(m.Play(SoundCue::Push));
    // Four frames hold both clips (100 + 1 = 101), the next two the longer one alone, and the rest
    // is silence. Both voices are free again once the buffer is done.
    EXPECT_EQ(MixOnce(m, 8), (std::vector<int16_t>{101, -198, 303, 4004, 5, 6, 0, 0}));
    EXPECT_EQ(m.ActiveVoices(), 0);
    EXPECT_EQ(MixOnce(m, 3), (std::vector<int16_t>{0, 0, 0}));
}

TEST(Mixer, ClampsTheSumOnceAtEitherEndOfTheRange) {
    // 30000 + 30000 - 30000 is 30000: the sum is clamped, not each step of it.
    const auto high = Bytes({30000, 30000, -30000, 32767, 20000});
    const auto low = Bytes({30000, -30000, -30000, 32767, -20000});
    const auto third = Bytes({-30000, 0, 0, 1, 0});
    Mixer m;
    m.SetClip(SoundCue::Blast, ClipOf(high));
    m.SetClip(SoundCue::Landing, ClipOf(low));
    m.SetClip(SoundCue::Dig, ClipOf(third));
    m.Play(SoundCue::Blast);
    m.Play(SoundCue::Landing);
    m.Play(SoundCue::Dig);
    // Frame by frame: 30000, then 30000 - 30000 = 0, then -60000 held at -32768, then 65535 held
    // at 32767, then 20000 - 20000 = 0.
    EXPECT_EQ(MixOnce(m, 5), (std::vector<int16_t>{30000, 0, -32768, 32767, 0}));
}

TEST(Mixer, ACueAskedForTwiceBeforeOneBufferPlaysOnce) {
    const auto a = Bytes({1000, 1000, 1000});
    Mixer m;
    m.SetClip(SoundCue::EnemyKilled, ClipOf(a));
    m.Play(SoundCue::EnemyKilled);
    m.Play(SoundCue::EnemyKilled);
    m.Play(SoundCue::EnemyKilled);
    // Three requests are waiting when this buffer is mixed, yet one voice starts. One frame leaves
    // two of its three samples to play.
    EXPECT_EQ(MixOnce(m, 1), std::vector<int16_t>{1000});
    EXPECT_EQ(m.ActiveVoices(), 1);
    // Asked for again in a later buffer, it does sound on top of the first.
    m.Play(SoundCue::EnemyKilled);
    // The first voice has two samples left and the new one three, so they overlap for two frames:
    // 2000, 2000, 1000.
    EXPECT_EQ(MixOnce(m, 3), (std::vector<int16_t>{2000, 2000, 1000}));
}

TEST(Mixer, StopAllSilencesEveryVoiceAndWhatWasAskedForBeforeIt) {
    const auto a = Bytes(std::vector<int16_t>(100, 500));
    Mixer m;
    m.SetClip(SoundCue::Blast, ClipOf(a));
    m.SetClip(SoundCue::Dig, ClipOf(a));
    m.Play(SoundCue::Blast);
    // Mixing here turns Blast into a running voice, while Dig below is still a waiting request
    // when StopAll comes, so the stop is tested against both.
    MixOnce(m, 10);
    m.Play(SoundCue::Dig);
    m.StopAll();
    EXPECT_EQ(MixOnce(m, 4), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(m.ActiveVoices(), 0);
    // A cue after the stop plays.
    m.StopAll();
    m.Play(SoundCue::Dig);
    EXPECT_EQ(MixOnce(m, 2), (std::vector<int16_t>{500, 500}));
}

TEST(Mixer, AFullSetOfVoicesGivesWayToTheNewestCue) {
    // Six long sounds started one buffer apart; the first has played longest.
    std::vector<std::vector<uint8_t>> clips;
    // Clip i holds the constant 1 << i, so the sum shows which voices are playing. With 1000
    // samples each, none ends during the few frames mixed here.
    for (int i = 0; i < Mixer::VoiceCount + 1; ++i)
        clips.push_back(Bytes(std::vector<int16_t>(1000, static_cast<int16_t>(1 << i))));
    Mixer m;
    for (int i = 0; i <= Mixer::VoiceCount; ++i)
        m.SetClip(static_cast<SoundCue>(i), ClipOf(clips[i]));
    int expected = 0;
    for (int i = 0; i < Mixer::VoiceCount; ++i) {
        m.Play(static_cast<SoundCue>(i));
        expected += 1 << i;
        EXPECT_EQ(MixOnce(m, 1)[0], expected);
    }
    m.Play(static_cast<SoundCue>(Mixer::VoiceCount));
    // With every voice taken, the new cue replaces the oldest. That was clip 0, worth 1 << 0 = 1,
    // hence the -1, and the number of voices stays at its limit.
    EXPECT_EQ(MixOnce(m, 1)[0], expected - 1 + (1 << Mixer::VoiceCount));
    EXPECT_EQ(m.ActiveVoices(), Mixer::VoiceCount);
}

TEST(Mixer, BuffersLongerThanOneStretchAndVoicesEndingInside) {
    std::vector<int16_t> ramp(700);
    for (int i = 0; i < 700; ++i) ramp[i] = static_cast<int16_t>(i);
    const auto a = Bytes(ramp);
    const auto b = Bytes(std::vector<int16_t>(300, -1));
    Mixer m;
    m.SetClip(SoundCue::Push, ClipOf(a));
    m.SetClip(SoundCue::Dig, ClipOf(b));
    m.Play(SoundCue::Push);
    m.Play(SoundCue::Dig);
    const auto out = MixOnce(m, 1000);
    for (int i = 0; i < 1000; ++i) {
        // The short clip takes 1 from each of the first 300 frames: frame 0 is -1, 299 is 298 and
        // 300 is 300. From frame 700 on both have ended and the result is 0.
        const int want = (i < 700 ? i : 0) + (i < 300 ? -1 : 0);
        ASSERT_EQ(out[i], want) << "frame " << i;
    }
}

TEST(Mixer, ACueWithoutASoundIsSilent) {
    Mixer m;
    // No clip was set for this cue, so the request must neither add to the output nor hold a
    // voice.
    m.Play(SoundCue::GameWon);
    EXPECT_EQ(MixOnce(m, 2), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, AFullQueueRefusesUntilTheAudioSideTakesIt) {
    const auto a = Bytes({7});
    Mixer m;
    m.SetClip(SoundCue::Dig, ClipOf(a));
    // Repeats of one cue each take a place in the queue; they are merged when the buffer is mixed,
    // not when they are asked for.
    for (uint32_t i = 0; i < Mixer::QueueCapacity; ++i) ASSERT_TRUE(m.Play(SoundCue::Dig)) << i;
    EXPECT_FALSE(m.Play(SoundCue::Dig));
    // A stop needs a place in the queue as well, so a caller has to look at its result too.
    EXPECT_FALSE(m.StopAll());
    // Mixing a single frame empties the queue, and all the repeats come out as one voice of value
    // 7. After that there is room again.
    EXPECT_EQ(MixOnce(m, 1), std::vector<int16_t>{7});
    EXPECT_TRUE(m.Play(SoundCue::Dig));
}

}  // namespace
}  // namespace delvaro
