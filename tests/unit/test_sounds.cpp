// The built-in sounds: each one a short mono WAV file that starts and ends in silence,
// never reaches full scale, and sits at its place in the mix; and the WAV reader's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "platform/sound/mixer.h"
#include "platform/sound/wave_file.h"

namespace delvaro {
namespace {

// Checks the built-in sounds and the WAV reader that decodes them. Clip decodes a cue's embedded
// bytes through ReadWave, and MeasureOf reduces the samples to the figures that the loudness tests
// compare with fixed limits and with other cues. The embedded bytes are also compared with the
// files in the source tree. For the reader itself, Build assembles small WAV images in memory from
// a WaveShape, and each table row says whether ReadWave must accept the result.
struct Measure {
    double seconds;
    double peak;  // of full scale
    double rms;
    double head, tail;  // the loudest sample of the first and of the last half millisecond
    int16_t first, last;
};

// Samples are divided by 32768, so -32768 becomes -1.0 and 32767 falls just under 1.0. The clip
// must hold at least half a millisecond of frames: the second loop has no check against c.frames,
// and an empty clip would also divide by zero in the rms.
Measure MeasureOf(const SoundClip& c) {
    Measure m{};
    m.seconds = static_cast<double>(c.frames) / Mixer::Rate;
    double energy = 0;
    for (uint32_t i = 0; i < c.frames; ++i) {
        const double v = c.Sample(i) / 32768.0;
        m.peak = std::max(m.peak, std::fabs(v));
        energy += v * v;
    }
    m.rms = std::sqrt(energy / c.frames);
    // One second has 2000 half milliseconds, so this is the number of frames in one of them. The
    // loop below walks that many inward from both ends at once.
    const uint32_t halfMs = Mixer::Rate / 2000;
    for (uint32_t i = 0; i < halfMs; ++i) {
        m.head = std::max(m.head, std::fabs(c.Sample(i) / 32768.0));
        m.tail = std::max(m.tail, std::fabs(c.Sample(c.frames - 1 - i) / 32768.0));
    }
    m.first = c.Sample(0);
    m.last = c.Sample(c.frames - 1);
    return m;
}

SoundClip Clip(SoundCue cue) {
    const EmbeddedFile f = SoundWave(cue);
    SoundClip clip;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot stand in a function that returns a clip. After a refusal the caller still gets a clip
    // and has to check it.
    EXPECT_TRUE(ReadWave(f.data, f.size, Mixer::Rate, &clip)) << SoundCueName(cue);
    return clip;
}

class BuiltInSound : public testing::TestWithParam<int> {};

TEST_P(BuiltInSound, IsShortStartsAndEndsInSilenceAndNeverClips) {
    const SoundCue cue = static_cast<SoundCue>(GetParam());
    const SoundClip clip = Clip(cue);
    // Stops the test here if decoding gave nothing, since MeasureOf divides by the frame count and
    // reads the first and last sample.
    ASSERT_GT(clip.frames, 0u);
    const Measure m = MeasureOf(clip);
    EXPECT_GE(m.seconds, 0.040);
    EXPECT_LE(m.seconds, 0.600);
    EXPECT_EQ(m.first, 0);
    EXPECT_EQ(m.last, 0);
    // No click: the sound rises from silence and falls back to it.
    EXPECT_LT(m.head, 0.03) << "a click at the start";
    EXPECT_LT(m.tail, 0.01) << "a click at the end";
    // No clipping: every sound keeps at least 0.9 dB below full scale.
    EXPECT_LT(m.peak, 0.9);
    EXPECT_GT(m.rms, 0.01) << "too quiet to hear";
}

TEST_P(BuiltInSound, IsTheCommittedFileByteForByte) {
    const SoundCue cue = static_cast<SoundCue>(GetParam());
    const std::string path = std::string(DELVARO_SOURCE_DIR) + "/assets/sounds/" +
                             std::string(SoundCueName(cue)) + ".wav";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> committed((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    const EmbeddedFile f = SoundWave(cue);
    // Must stay an ASSERT ahead of memcmp, which reads f.size bytes from both buffers and would
    // run past the shorter one.
    ASSERT_EQ(f.size, committed.size());
    EXPECT_EQ(std::memcmp(f.data, committed.data(), f.size), 0);
}

// Range leaves out its upper end, so the cues run from 0 to SoundCueCount - 1. Their names become
// test names, which gtest requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryCue, BuiltInSound, testing::Range(0, SoundCueCount),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(SoundCueName(static_cast<SoundCue>(info.param)));
                         });

TEST(BuiltInSounds, TheBlastIsTheLoudestAndDiggingTheQuietest) {
    const Measure blast = MeasureOf(Clip(SoundCue::Blast));
    const Measure dig = MeasureOf(Clip(SoundCue::Dig));
    for (int i = 0; i < SoundCueCount; ++i) {
        const SoundCue cue = static_cast<SoundCue>(i);
        // These two are the yardsticks; measured against themselves, the strict comparisons below
        // would fail.
        if (cue == SoundCue::Blast || cue == SoundCue::Dig) continue;
        const Measure m = MeasureOf(Clip(cue));
        EXPECT_GT(blast.rms, 1.5 * m.rms) << SoundCueName(cue);
        EXPECT_GT(blast.peak, m.peak) << SoundCueName(cue);
        EXPECT_LT(dig.rms, 0.6 * m.rms) << SoundCueName(cue);
        EXPECT_LT(dig.peak, m.peak) << SoundCueName(cue);
        // The rest sit within 12 dB of each other around -19 dB.
        EXPECT_GT(m.rms, 0.05) << SoundCueName(cue);
        EXPECT_LT(m.rms, 0.2) << SoundCueName(cue);
    }
}

// ---- the reader ---------------------------------------------------------------------

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe a file the reader accepts, so a table row names only what it changes.
// dataBytes is just the size claimed in the data header; Build writes eight bytes of samples
// regardless.
struct WaveShape {
    const char* name;
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = Mixer::Rate;
    bool extraChunk = false;  // an odd-sized chunk before the format
    uint32_t dataBytes = 8;
    int cut = 0;  // bytes cut off the end
    bool readable;
};
// gtest finds this by argument lookup and prints the row's name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const WaveShape& s, std::ostream* os) { *os << s.name; }

std::vector<uint8_t> Build(const WaveShape& s) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size stays 0 even in the rows marked readable, so those rows pass only if the
    // reader does not rely on this field.
    Put(b, 0, 4);
    PutTag(b, "WAVE");
    if (s.extraChunk) {
        PutTag(b, "LIST");
        // The size counts the three bytes but not the pad, so a reader that steps by 3 instead of
        // 4 misses the "fmt " tag.
        Put(b, 3, 4);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
    }
    PutTag(b, "fmt ");
    Put(b, 16, 4);
    Put(b, s.format, 2);
    Put(b, s.channels, 2);
    Put(b, s.rate, 4);
    Put(b, s.rate * s.channels * s.bits / 8, 4);
    Put(b, s.channels * s.bits / 8, 2);
    Put(b, s.bits, 2);
    PutTag(b, "data");
    Put(b, s.dataBytes, 4);
    // Bytes 0 to 7 make four 16-bit samples. Sample 1 is bytes 2 and 3, low byte first, which is
    // the 0x0302 the test expects.
    for (uint32_t i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(i));
    // Cutting happens after the headers are written, so they still claim the full size: a cut of 3
    // leaves 5 bytes where 8 are promised.
    b.resize(b.size() - s.cut);
    return b;
}

class WaveReader : public testing::TestWithParam<WaveShape> {};

TEST_P(WaveReader, TakesOnlyTheGamesOwnFormat) {
    const WaveShape& s = GetParam();
    const std::vector<uint8_t> bytes = Build(s);
    SoundClip clip;
    EXPECT_EQ(ReadWave(bytes.data(), bytes.size(), Mixer::Rate, &clip), s.readable);
    if (s.readable) {
        EXPECT_EQ(clip.frames, 4u);
        EXPECT_EQ(clip.Sample(1), 0x0302);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WaveReader,
    testing::Values(WaveShape{.name = "plain", .readable = true},
                    WaveShape{.name = "after_an_odd_chunk", .extraChunk = true, .readable = true},
                    WaveShape{.name = "stereo", .channels = 2, .readable = false},
                    WaveShape{.name = "eight_bit", .bits = 8, .readable = false},
                    WaveShape{.name = "float", .format = 3, .readable = false},
                    WaveShape{.name = "other_rate", .rate = 44100, .readable = false},
                    WaveShape{.name = "data_past_the_end", .dataBytes = 9, .readable = false},
                    WaveShape{.name = "cut_short", .cut = 3, .readable = false},
                    WaveShape{.name = "no_samples", .dataBytes = 0, .cut = 8, .readable = false}),
    [](const testing::TestParamInfo<WaveShape>& info) { return std::string(info.param.name); });

TEST(WaveReaderBytes, RefusesWhatIsNotAWaveFile) {
    SoundClip clip;
    const uint8_t junk[] = "RIFF\x04\0\0\0AVI LIST";
    // Sixteen bytes without the string's terminator: a well-formed RIFF opening whose form type is
    // "AVI " instead of "WAVE". The next two calls give less than one tag, then no data at all.
    EXPECT_FALSE(ReadWave(junk, sizeof junk - 1, Mixer::Rate, &clip));
    EXPECT_FALSE(ReadWave(junk, 3, Mixer::Rate, &clip));
    EXPECT_FALSE(ReadWave(nullptr, 0, Mixer::Rate, &clip));
}

}  // namespace
}  // namespace delvaro
