// Playout: the real game on the scripted platform, with every box turned into the end of
// a step, and snapshots that copy only the used part of each object table.
#include "tools/solve/playout.h"

#include <cstring>
#include <iterator>

namespace delvaro::solve {

namespace {

// Thrown out of the rules by the first box a step shows: a lost life or a won level.
struct LevelOver {
    bool won;
};

struct KeyOfAction {
    uint16_t key;
    ShiftState shift;
    const char* line;
};

constexpr KeyOfAction Keys[ActionCount] = {
    {0, {}, ""},
    {VK_LEFT, {}, "key Left"},
    {VK_RIGHT, {}, "key Right"},
    {VK_UP, {}, "key Up"},
    {VK_DOWN, {}, "key Down"},
    {VK_LEFT, {true, false, false}, "key Left shift"},
    {VK_RIGHT, {true, false, false}, "key Right shift"},
    {VK_UP, {true, false, false}, "key Up shift"},
    {VK_DOWN, {true, false, false}, "key Down shift"},
    {VK_LEFT, {false, true, false}, "key Left ctrl"},
    {VK_RIGHT, {false, true, false}, "key Right ctrl"},
    {VK_UP, {false, true, false}, "key Up ctrl"},
    {VK_DOWN, {false, true, false}, "key Down ctrl"},
};

// The tables in their fixed order, each with its byte per slot (or none).
struct TableRef {
    ObjectTable* table;
    uint8_t* perSlot;
    int resting;  // its row of RestingAt, or -1
};

constexpr int TableCount = static_cast<int>(std::size(ObjectTables));

int Tables(WorldState& w, TableRef* refs) {
    for (int t = 0; t < TableCount; ++t) {
        const ObjectTableInfo& info = ObjectTables[t];
        refs[t] = {&(w.*info.table), PerSlotOf(w, info), info.resting};
    }
    return TableCount;
}

struct Reader {
    const uint8_t* at;
    void Take(void* data, size_t n) {
        std::memcpy(data, at, n);
        at += n;
    }
    int32_t Int() {
        int32_t v;
        Take(&v, sizeof v);
        return v;
    }
};

inline uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

inline uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// Four independent lanes over a run of bytes, so that the multiplies overlap.
struct Lanes {
    uint64_t v[4] = {0x60EA27EEADC0B5D6ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                     0x9E3779B185EBCA87ull};
    void Add(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        uint64_t a = v[0], b = v[1], c = v[2], d = v[3];
        auto round = [](uint64_t h, const uint8_t* at) {
            uint64_t w;
            std::memcpy(&w, at, 8);
            return Rotl(h + w * 0xC2B2AE3D27D4EB4Full, 31) * 0x9E3779B185EBCA87ull;
        };
        for (; n >= 32; n -= 32, p += 32) {
            a = round(a, p);
            b = round(b, p + 8);
            c = round(c, p + 16);
            d = round(d, p + 24);
        }
        for (; n >= 8; n -= 8, p += 8) a = round(a, p);
        uint64_t tail = n;
        for (size_t k = 0; k < n; ++k) tail = (tail << 8) | p[k];
        v[0] = Mix(a, tail);
        v[1] = b;
        v[2] = c;
        v[3] = d;
    }
    uint64_t Value() const { return Mix(Mix(v[0], v[1]), Mix(v[2], v[3])); }
};

}  // namespace

std::string KeyLine(Action action) { return Keys[static_cast<int>(action)].line; }

int ActionDirection(Action action) {
    const int a = static_cast<int>(action);
    return a == 0 ? -1 : (a - 1) % 4;
}

// The scripted platform, except that a box ends the step it appears in, and an external
// map is served from memory as "level1.bmp". Whether the box tells of a won level or a
// lost life is what the rules cued just before it.
class Playout::StepPlatform : public ScriptedPlatform {
public:
    std::vector<uint8_t> bitmap;
    std::string lastMessage;
    bool throwing = true;  // a box is thrown out of the rules; else it only sets `over`
    bool over = false, won = false;
    bool wonCued = false;  // the last outcome the rules cued was a won level or game

    void Cue(SoundCue cue) override {
        if (cue == SoundCue::LevelWon || cue == SoundCue::GameWon) wonCued = true;
        if (cue == SoundCue::LifeLost || cue == SoundCue::GameLost) wonCued = false;
    }
    void ShowMessage(std::string_view text) override {
        won = wonCued;
        wonCued = false;
        over = true;
        if (throwing) {
            lastMessage = std::string(text);
            throw LevelOver{won};
        }
    }
    bool AskYesNo(std::string_view) override { return false; }
    bool FileExists(const char*) override { return false; }
    bool ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                  uint64_t* fileSize) override {
        if (std::strcmp(name, "level1.bmp") != 0 || bitmap.empty()) return false;
        const size_t n = bitmap.size() < capacity ? bitmap.size() : capacity;
        std::memcpy(buffer, bitmap.data(), n);
        *length = n;
        *fileSize = bitmap.size();
        return true;
    }
};

Playout::Playout(Path path) : platform_(std::make_unique<StepPlatform>()), path_(path) {}
Playout::~Playout() = default;

bool Playout::Start(const MapSource& source, std::string* message) {
    form_ = std::make_unique<TForm1>(*platform_);
    form_->FormCreate();
    form_->DrawCells = false;
    form_->SkipSettled = path_ == Path::Fast;
    platform_->bitmap = source.bitmap;
    platform_->throwing = true;
    TForm1& f = *form_;
    try {
        // A confirmed new game, as delvaro-sim starts one.
        if (source.builtIn > 0)
            f.NewGame(source.builtIn, LevelSource::BuiltIn);
        else
            f.NewGame(1, LevelSource::External);
        // Bombs carried over from earlier levels, as delvaro-sim's "bombs" sets them.
        if (source.bombs >= 0) f.WriteCounter(f.Label14, source.bombs);
    } catch (const LevelOver&) {
        *message = platform_->lastMessage;
        return false;
    }
    if (path_ == Path::Fast) {
        platform_->throwing = false;
        // A run that loses a life is never kept, and with one life the loss ends the game
        // at once instead of loading the level again. Nothing else reads the count.
        f.WriteCounter(f.Label4, 1);
    }
    return true;
}

StepResult Playout::Step(Action action) {
    TForm1& f = *form_;
    wonOnKey_ = false;
    if (path_ == Path::Fast) {
        StepPlatform& p = *platform_;
        p.over = false;
        if (action != Action::Wait) {
            const KeyOfAction& k = Keys[static_cast<int>(action)];
            f.FormKeyDown(k.key, k.shift);
            if (p.over) {
                wonOnKey_ = p.won;
                return p.won ? StepResult::Won : StepResult::LifeLost;
            }
        }
        ++ticks_;
        f.Timer1Timer();
        if (p.over) return p.won ? StepResult::Won : StepResult::LifeLost;
        return StepResult::Goes;
    }
    try {
        if (action != Action::Wait) {
            const KeyOfAction& k = Keys[static_cast<int>(action)];
            wonOnKey_ = true;
            f.FormKeyDown(k.key, k.shift);
            wonOnKey_ = false;
        }
        ++ticks_;
        f.Timer1Timer();
    } catch (const LevelOver& over) {
        if (!over.won) wonOnKey_ = false;
        return over.won ? StepResult::Won : StepResult::LifeLost;
    }
    return StepResult::Goes;
}

int Playout::Remaining() const {
    auto left = [](int n) { return n > 0 ? n : 0; };
    return left(DiamondsLeft()) + left(YellowLeft()) + left(OliveLeft());
}

void Playout::Save(Snapshot& s) const {
    WorldState& w = form_->World;
    const int32_t scalars[] = {w.BlastPhase, w.MovedThisTick, w.PlayerX,    w.PlayerY,  Lives(),
                               Bombs(),      DiamondsLeft(),  YellowLeft(), OliveLeft()};
    TableRef refs[TableCount];
    const int n = Tables(w, refs);
    size_t total = sizeof w.Grid + sizeof scalars + sizeof w.GridHash + sizeof w.ChangedRows;
    for (int t = 0; t < n; ++t)
        total += sizeof(int32_t) + (sizeof(Slot) + (refs[t].perSlot ? 1 : 0)) * refs[t].table->High;
    for (int t = 0; t < n; ++t)
        if (refs[t].resting >= 0) total += sizeof(uint16_t) * refs[t].table->High;
    // A buffer used before usually has the size already: nothing to fill.
    if (s.bytes.size() != total) s.bytes.resize(total);
    uint8_t* at = s.bytes.data();
    auto put = [&](const void* data, size_t size) {
        std::memcpy(at, data, size);
        at += size;
    };
    put(w.Grid, sizeof w.Grid);
    put(scalars, sizeof scalars);
    for (int t = 0; t < n; ++t) {
        const ObjectTable& table = *refs[t].table;
        put(&table.High, sizeof table.High);
        put(table.Slots, sizeof(Slot) * table.High);
        if (refs[t].perSlot) put(refs[t].perSlot, table.High);
    }
    put(&w.GridHash, sizeof w.GridHash);
    put(w.ChangedRows, sizeof w.ChangedRows);
    for (int t = 0; t < n; ++t)
        if (refs[t].resting >= 0)
            put(w.RestingAt[refs[t].resting], sizeof(uint16_t) * refs[t].table->High);
}

void Playout::Restore(const Snapshot& s) {
    TForm1& f = *form_;
    WorldState& w = f.World;
    Reader r{s.bytes.data()};
    r.Take(w.Grid, sizeof w.Grid);
    w.BlastPhase = static_cast<uint8_t>(r.Int());
    w.MovedThisTick = static_cast<uint8_t>(r.Int());
    w.PlayerX = r.Int();
    w.PlayerY = r.Int();
    TLabel* counters[] = {&f.Label4, &f.Label14, &f.Label2, &f.Label10, &f.Label11};
    for (TLabel* label : counters) {
        const int value = r.Int();
        if (TForm1::ReadCounter(*label) != value) f.WriteCounter(*label, value);
    }
    TableRef refs[TableCount];
    const int n = Tables(w, refs);
    for (int t = 0; t < n; ++t) {
        ObjectTable& table = *refs[t].table;
        const int32_t high = r.Int();
        // Slots this state never used are free in it.
        for (int i = high; i < table.High; ++i) {
            table.Slots[i] = Slot{-1, -1};
            if (refs[t].resting >= 0) {
                refs[t].perSlot[i] = 0;
                w.RestingAt[refs[t].resting][i] = 0;
            }
        }
        table.High = high;
        r.Take(table.Slots, sizeof(Slot) * high);
        if (refs[t].perSlot) r.Take(refs[t].perSlot, high);
    }
    r.Take(&w.GridHash, sizeof w.GridHash);
    r.Take(w.ChangedRows, sizeof w.ChangedRows);
    for (int t = 0; t < n; ++t)
        if (refs[t].resting >= 0)
            r.Take(w.RestingAt[refs[t].resting], sizeof(uint16_t) * refs[t].table->High);
    w.GameHalted = 0;
    f.SetClock(true);
}

namespace {

// What a state's hash covers beside the grid: the scalars, each table's size and per-slot
// flags, and its slots: all of them (`everySlot`), or only a table's whose objects are
// not all in the grid already (the stones, diamonds and bombs are).
void AddState(Lanes& lanes, WorldState& w, int32_t bombs, int32_t lives, bool everySlot) {
    const int32_t scalars[] = {w.BlastPhase, w.PlayerX, w.PlayerY, bombs, lives};
    lanes.Add(scalars, sizeof scalars);
    TableRef refs[TableCount];
    const int n = Tables(w, refs);
    for (int t = 0; t < n; ++t) {
        // A free slot's Y is whatever it held last; it never matters, but it is rarely
        // different between two ways to the same state, so it is hashed as it is.
        const ObjectTable& table = *refs[t].table;
        lanes.Add(&table.High, sizeof table.High);
        if (everySlot || refs[t].resting < 0) lanes.Add(table.Slots, sizeof(Slot) * table.High);
        if (refs[t].perSlot) lanes.Add(refs[t].perSlot, table.High);
    }
}

}  // namespace

uint64_t Playout::Hash() const {
    if (path_ == Path::Classic) return WholeHash();
    // The grid's hash is kept up as cells change. Where each object stands is in the
    // grid already; beside it go the motion flags, the headings and the queues.
    Lanes lanes;
    AddState(lanes, form_->World, Bombs(), Lives(), false);
    return Mix(lanes.Value(), form_->World.GridHash);
}

uint64_t Playout::WholeHash() const {
    WorldState& w = form_->World;
    Lanes lanes;
    lanes.Add(w.Grid, sizeof w.Grid);
    AddState(lanes, w, Bombs(), Lives(), true);
    return lanes.Value();
}

}  // namespace delvaro::solve
