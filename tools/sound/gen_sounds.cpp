// Synthesises the game's thirteen sound effects and writes them as 22,050 Hz mono WAV files.
//
// Usage: delvaro-gen-sounds OUTPUT_DIR   (writes OUTPUT_DIR/NAME.wav for every cue)
//
// Every sound is built from sines, a fixed-seed noise generator and simple filters, then
// shaped by an envelope that starts and ends at silence, and scaled to its place in the
// mix: the blast loudest, digging quietest, the pick-ups and tunes in between. Nothing
// depends on the clock or the machine, so the files come out the same every time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sound_cue.h"

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;
constexpr double MaxSeconds = 0.6;

using Wave = std::vector<double>;

int Samples(double seconds) { return static_cast<int>(seconds * Rate + 0.5); }
double Time(int i) { return static_cast<double>(i) / Rate; }

// A fixed-seed generator of white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state_;
};

// One-pole low-pass filter; the cut-off may change from sample to sample.
class LowPass {
public:
    double Step(double x, double cutoff) {
        const double a = 1.0 - std::exp(-2.0 * Pi * cutoff / Rate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

// A state-variable band-pass filter around a moving centre frequency.
class BandPass {
public:
    double Step(double x, double centre, double q) {
        const double f = 2.0 * std::sin(Pi * centre / Rate);
        low_ += f * band_;
        const double high = x - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

private:
    double low_ = 0, band_ = 0;
};

// A sine oscillator whose frequency may glide.
class Oscillator {
public:
    double Step(double frequency) {
        const double v = std::sin(phase_);
        phase_ += 2.0 * Pi * frequency / Rate;
        if (phase_ > 2.0 * Pi) phase_ -= 2.0 * Pi;
        return v;
    }

private:
    double phase_ = 0;
};

// Rises from silence along a half cosine over `attack` seconds, then decays with time
// constant `decay` (0: no decay).
double Envelope(double t, double attack, double decay) {
    double a = t < attack ? 0.5 - 0.5 * std::cos(Pi * t / attack) : 1.0;
    return decay > 0 ? a * std::exp(-(t > attack ? t - attack : 0.0) / decay) : a;
}

// An exponential glide from `from` to `to` over `seconds`, held after that.
double Glide(double t, double from, double to, double seconds) {
    const double k = t < seconds ? t / seconds : 1.0;
    return from * std::pow(to / from, k);
}

// A bell-like note: a sine with two soft upper partials, struck and decaying.
void AddNote(Wave& w, double start, double frequency, double level, double decay,
             double brightness = 0.3) {
    const int first = Samples(start);
    for (int i = first; i < static_cast<int>(w.size()); ++i) {
        const double t = Time(i - first);
        const double p = 2.0 * Pi * frequency * t;
        const double tone = std::sin(p) +
                            brightness * std::sin(2.0 * p) * std::exp(-t / (decay * 0.4)) +
                            0.5 * brightness * std::sin(3.0 * p) * std::exp(-t / (decay * 0.25));
        w[i] += level * Envelope(t, 0.004, decay) * tone;
    }
}

// Notes struck one after another, `step` seconds apart, each dying away in `decay`
// seconds but the last, which rings for `lastDecay`.
template <int N>
void AddArpeggio(Wave& w, const double (&notes)[N], double step, double level, double decay,
                 double lastDecay, double brightness) {
    for (int n = 0; n < N; ++n)
        AddNote(w, n * step, notes[n], level, n == N - 1 ? lastDecay : decay, brightness);
}

// ---- the sounds -------------------------------------------------------------------

// A heavy thump: a falling low sine and a short burst of dull noise.
Wave Landing() {
    Wave w(Samples(0.22));
    Noise noise(11);
    LowPass dull, dull2;
    Oscillator body;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = Time(i);
        const double thump = body.Step(Glide(t, 150, 52, 0.12)) * Envelope(t, 0.002, 0.055);
        const double grit =
            dull2.Step(dull.Step(noise.Next(), 1400), 1400) * Envelope(t, 0.001, 0.018);
        w[i] = thump + 2.2 * grit;
    }
    return w;
}

// The explosion: a roar of noise whose brightness dies away over a falling rumble,
// saturated so that it stays loud without clipping.
Wave Blast() {
    Wave w(Samples(0.6));
    Noise noise(23);
    LowPass roar1, roar2, crack;
    Oscillator rumble, rumble2;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = Time(i);
        const double n = noise.Next();
        const double cutoff = Glide(t, 4200, 160, 0.45);
        const double body = roar2.Step(roar1.Step(n, cutoff), cutoff) * Envelope(t, 0.003, 0.16);
        const double snap = (n - crack.Step(n, 2500)) * Envelope(t, 0.001, 0.012);
        const double low =
            (rumble.Step(Glide(t, 75, 38, 0.5)) + 0.5 * rumble2.Step(Glide(t, 112, 55, 0.5))) *
            Envelope(t, 0.006, 0.22);
        w[i] = std::tanh(1.7 * (2.6 * body + 0.5 * snap + 0.55 * low));
    }
    return w;
}

// An enemy squashed: a buzzing tone that drops fast, with a wet burst of noise.
Wave EnemyKilled() {
    Wave w(Samples(0.3));
    Noise noise(37);
    BandPass splat;
    Oscillator buzz;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = Time(i);
        const double tone =
            std::tanh(3.0 * buzz.Step(Glide(t, 620, 85, 0.22))) * Envelope(t, 0.003, 0.09);
        const double wet =
            splat.Step(noise.Next(), Glide(t, 1800, 400, 0.1), 2.0) * Envelope(t, 0.002, 0.03);
        w[i] = 0.7 * tone + 1.2 * wet;
    }
    return w;
}

// A diamond: two quick rising bell notes.
Wave Diamond() {
    Wave w(Samples(0.4));
    AddNote(w, 0.0, 1318.5, 0.6, 0.09, 0.25);   // E6
    AddNote(w, 0.07, 1975.5, 0.7, 0.12, 0.25);  // B6
    return w;
}

// A bomb crate: two wooden knocks, low then lower.
Wave BombCrate() {
    Wave w(Samples(0.25));
    Noise noise(41);
    LowPass dull;
    for (int knock = 0; knock < 2; ++knock) {
        const int first = Samples(knock * 0.075);
        const double f = knock == 0 ? 260 : 195;
        for (int i = first; i < static_cast<int>(w.size()); ++i) {
            const double t = Time(i - first);
            const double wood = (std::sin(2 * Pi * f * t) + 0.6 * std::sin(2 * Pi * f * 2.3 * t)) *
                                Envelope(t, 0.0015, 0.03);
            w[i] += wood + 1.5 * dull.Step(noise.Next(), 2500) * Envelope(t, 0.001, 0.006);
        }
    }
    return w;
}

// An extra life: a bright major arpeggio upwards.
Wave ExtraLife() {
    Wave w(Samples(0.5));
    const double notes[] = {783.99, 987.77, 1174.66, 1567.98};  // G5 B5 D6 G6
    AddArpeggio(w, notes, 0.07, 0.5, 0.08, 0.16, 0.35);
    return w;
}

// A bomb put down: a short rising whoosh ending in a soft tap.
Wave BombThrown() {
    Wave w(Samples(0.17));
    Noise noise(53);
    BandPass air;
    Oscillator tap;
    const double length = Time(static_cast<int>(w.size()));
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = Time(i);
        const double swell = std::sin(Pi * t / length);
        const double whoosh =
            air.Step(noise.Next(), Glide(t, 500, 2200, length), 3.0) * swell * swell;
        const double t2 = t - 0.11;
        const double knock = t2 > 0 ? tap.Step(330) * Envelope(t2, 0.001, 0.015) : 0.0;
        w[i] = 1.3 * whoosh + 0.45 * knock;
    }
    return w;
}

// A push: a rough scrape of stone on stone.
Wave Push() {
    Wave w(Samples(0.2));
    Noise noise(67), grain(71);
    LowPass scrape1, scrape2, roughness;
    const double length = Time(static_cast<int>(w.size()));
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = Time(i);
        const double rough = 0.55 + 0.45 * roughness.Step(grain.Next() > 0.6 ? 1.0 : -1.0, 60);
        const double body = scrape2.Step(scrape1.Step(noise.Next(), 900), 700);
        const double shape = Envelope(t, 0.015, 0) * std::pow(1.0 - t / length, 0.8);
        w[i] = body * rough * shape;
    }
    return w;
}

// Digging: a quiet, short crunch of earth.
Wave Dig() {
    Wave w(Samples(0.08));
    Noise noise(79);
    LowPass soft1, soft2;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = Time(i);
        w[i] = soft2.Step(soft1.Step(noise.Next(), 1600), 1100) * Envelope(t, 0.003, 0.022);
    }
    return w;
}

// A life lost: a wavering tone that sinks.
Wave LifeLost() {
    Wave w(Samples(0.6));
    Oscillator tone, tone2;
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = Time(i);
        const double f = Glide(t, 520, 160, 0.55) * (1.0 + 0.025 * std::sin(2 * Pi * 7 * t));
        const double v = tone.Step(f) + 0.35 * tone2.Step(2 * f);
        w[i] = v * Envelope(t, 0.01, 0) * std::exp(-t / 0.5);
    }
    return w;
}

// A level cleared: a short fanfare up to a held top note.
Wave LevelWon() {
    Wave w(Samples(0.6));
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
    AddArpeggio(w, notes, 0.085, 0.45, 0.1, 0.22, 0.4);
    return w;
}

// The game won: a run up two octaves and a full chord.
Wave GameWon() {
    Wave w(Samples(0.6));
    const double run[] = {392.0, 523.25, 659.25, 783.99, 1046.5};  // G4 C5 E5 G5 C6
    AddArpeggio(w, run, 0.055, 0.35, 0.08, 0.08, 0.4);
    const double chord[] = {523.25, 659.25, 783.99, 1046.5};
    for (double f : chord) AddNote(w, 0.28, f, 0.22, 0.2, 0.3);
    return w;
}

// The game lost: three low notes going down.
Wave GameLost() {
    Wave w(Samples(0.6));
    const double notes[] = {392.0, 311.13, 261.63};  // G4 Eb4 C4
    AddArpeggio(w, notes, 0.16, 0.55, 0.12, 0.25, 0.6);
    return w;
}

// ---- levels and files -------------------------------------------------------------

// Where each sound sits in the mix: its RMS level and the highest peak it may reach, in
// dB below full scale.
struct Level {
    double rmsDb;
    double peakDb;
};

struct Sound {
    delvaro::SoundCue cue;
    Wave (*make)();
    Level level;
};

const Sound Sounds[] = {
    {delvaro::SoundCue::Landing, Landing, {-19, -4}},
    {delvaro::SoundCue::Blast, Blast, {-9, -1}},
    {delvaro::SoundCue::EnemyKilled, EnemyKilled, {-18, -4}},
    {delvaro::SoundCue::Diamond, Diamond, {-20, -5}},
    {delvaro::SoundCue::BombCrate, BombCrate, {-21, -5}},
    {delvaro::SoundCue::ExtraLife, ExtraLife, {-19, -5}},
    {delvaro::SoundCue::BombThrown, BombThrown, {-23, -8}},
    {delvaro::SoundCue::Push, Push, {-23, -8}},
    {delvaro::SoundCue::Dig, Dig, {-32, -18}},
    {delvaro::SoundCue::LifeLost, LifeLost, {-17, -4}},
    {delvaro::SoundCue::LevelWon, LevelWon, {-18, -4}},
    {delvaro::SoundCue::GameWon, GameWon, {-17, -3}},
    {delvaro::SoundCue::GameLost, GameLost, {-17, -3}},
};

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

// Fades the first 5 and the last 12 milliseconds in from and out to silence, so that no
// sound starts or ends in a click, and scales the sound to its level (never above its
// peak limit).
std::vector<int16_t> Finish(Wave w, Level level) {
    const int fadeIn = Samples(0.005);
    for (int i = 0; i < fadeIn; ++i) w[i] *= 0.5 - 0.5 * std::cos(Pi * i / fadeIn);
    const int fade = std::min(Samples(0.012), static_cast<int>(w.size()) / 4);
    for (int i = 0; i < fade; ++i) {
        const double k = static_cast<double>(i) / fade;  // 0 at the very end
        w[w.size() - 1 - i] *= 0.5 - 0.5 * std::cos(Pi * k);
    }
    w.front() = 0;
    w.back() = 0;
    double peak = 0, energy = 0;
    for (double v : w) {
        peak = std::max(peak, std::fabs(v));
        energy += v * v;
    }
    const double rms = std::sqrt(energy / w.size());
    double gain = rms > 0 ? FromDb(level.rmsDb) / rms : 0;
    if (peak * gain > FromDb(level.peakDb)) gain = FromDb(level.peakDb) / peak;
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        const long v = std::lround(w[i] * gain * 32767.0);
        out[i] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
    }
    return out;
}

void PutLittle(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    PutLittle(b, 36 + dataBytes, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittle(b, 16, 4);
    PutLittle(b, 1, 2);  // PCM
    PutLittle(b, 1, 2);  // mono
    PutLittle(b, Rate, 4);
    PutLittle(b, Rate * 2, 4);  // bytes a second
    PutLittle(b, 2, 2);         // bytes a frame
    PutLittle(b, 16, 2);        // bits a sample
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    PutLittle(b, dataBytes, 4);
    for (int16_t s : samples) PutLittle(b, static_cast<uint16_t>(s), 2);
    std::string reason;
    if (delvaro::WriteOutputFile(path.c_str(), b.data(), b.size(), &reason)) return true;
    std::fprintf(stderr, "delvaro-gen-sounds: %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: delvaro-gen-sounds OUTPUT_DIR\n");
        return 2;
    }
    static_assert(sizeof Sounds / sizeof Sounds[0] == delvaro::SoundCueCount);
    for (const Sound& s : Sounds) {
        Wave w = s.make();
        if (w.size() > static_cast<size_t>(Samples(MaxSeconds))) w.resize(Samples(MaxSeconds));
        const std::string path =
            std::string(argv[1]) + "/" + std::string(delvaro::SoundCueName(s.cue)) + ".wav";
        if (!WriteWav(path, Finish(std::move(w), s.level))) {
            return 1;
        }
    }
    return 0;
}
