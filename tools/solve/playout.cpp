// Playout: the real game on the scripted platform, with every box turned into the end of
// a step, and snapshots that copy only the used part of each object table.
#include "tools/solve/playout.h"

#include <cstring>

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

// The tables in a fixed order, each with its per-slot byte (or none).
struct TableRef {
    ObjectTable* table;
    uint8_t* perSlot;
};

int Tables(WorldState& w, TableRef* refs) {
    refs[0] = {&w.BombTable, w.BombFalling};
    refs[1] = {&w.DiamondTable, w.DiamondFalling};
    refs[2] = {&w.StoneTable, w.StoneFalling};
    refs[3] = {&w.YellowEnemyTable, w.YellowHeading};
    refs[4] = {&w.OliveEnemyTable, w.OliveHeading};
    refs[5] = {&w.BlastQueueA, nullptr};
    refs[6] = {&w.BlastQueueB, nullptr};
    return 7;
}

void Append(std::vector<uint8_t>& out, const void* data, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, data, n);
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

}  // namespace

std::string KeyLine(Action action) { return Keys[static_cast<int>(action)].line; }

int ActionDirection(Action action) {
    const int a = static_cast<int>(action);
    return a == 0 ? -1 : (a - 1) % 4;
}

// The scripted platform, except that a box ends the step it appears in, and an external
// map is served from memory as "level1.bmp".
class Playout::Platform : public ScriptedPlatform {
public:
    std::vector<uint8_t> bitmap;
    std::string lastMessage;

    void ShowMessage(std::string_view text) override {
        lastMessage = std::string(text);
        throw LevelOver{text.rfind("Поздравляю", 0) == 0};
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

Playout::Playout() : platform_(std::make_unique<Platform>()) {}
Playout::~Playout() = default;

bool Playout::Start(const MapSource& source, std::string* message) {
    form_ = std::make_unique<TForm1>(*platform_);
    form_->FormCreate();
    form_->DrawCells = false;
    platform_->bitmap = source.bitmap;
    TForm1& f = *form_;
    try {
        // A confirmed new game, as delvaro-sim starts one.
        if (source.builtIn > 0)
            f.NewGame(source.builtIn, LevelSource::BuiltIn);
        else
            f.NewGame(1, LevelSource::External);
    } catch (const LevelOver&) {
        *message = platform_->lastMessage;
        return false;
    }
    return true;
}

StepResult Playout::Step(Action action) {
    TForm1& f = *form_;
    wonOnKey_ = false;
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
    std::vector<uint8_t>& out = s.bytes;
    out.clear();
    Append(out, w.Grid, sizeof w.Grid);
    const int32_t scalars[] = {w.BlastPhase, w.MovedThisTick, w.PlayerX, w.PlayerY,
                               Lives(), Bombs(), DiamondsLeft(), YellowLeft(), OliveLeft()};
    Append(out, scalars, sizeof scalars);
    TableRef refs[7];
    const int n = Tables(w, refs);
    for (int t = 0; t < n; ++t) {
        const ObjectTable& table = *refs[t].table;
        Append(out, &table.High, sizeof table.High);
        Append(out, table.Slots, sizeof(Slot) * table.High);
        if (refs[t].perSlot) Append(out, refs[t].perSlot, table.High);
    }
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
    TableRef refs[7];
    const int n = Tables(w, refs);
    for (int t = 0; t < n; ++t) {
        ObjectTable& table = *refs[t].table;
        const int32_t high = r.Int();
        // Slots this state never used are free in it.
        for (int i = high; i < table.High; ++i) {
            table.Slots[i] = Slot{-1, -1};
            if (refs[t].perSlot && t < 3) refs[t].perSlot[i] = 0;
        }
        table.High = high;
        r.Take(table.Slots, sizeof(Slot) * high);
        if (refs[t].perSlot) r.Take(refs[t].perSlot, high);
    }
    w.GameHalted = 0;
    f.SetClock(true);
}

uint64_t Playout::Hash() const {
    WorldState& w = form_->World;
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < GridCells; i += 8) {
        uint64_t v;
        std::memcpy(&v, w.Grid + i, 8);
        h = Mix(h, v);
    }
    h = Mix(h, (uint64_t(uint32_t(w.PlayerX)) << 32) | uint32_t(w.PlayerY));
    h = Mix(h, (uint64_t(w.BlastPhase) << 48) | (uint64_t(uint16_t(Bombs())) << 32) |
                   (uint64_t(uint16_t(Lives())) << 16));
    TableRef refs[7];
    const int n = Tables(w, refs);
    for (int t = 0; t < n; ++t) {
        const ObjectTable& table = *refs[t].table;
        h = Mix(h, 0xABCD0000ull + t);
        for (int i = 0; i < table.High; ++i) {
            const Slot& slot = table.Slots[i];
            if (slot.X < 0) {
                h = Mix(h, 1);
                continue;
            }
            uint64_t v = (uint64_t(uint32_t(slot.X)) << 32) | uint32_t(slot.Y);
            if (refs[t].perSlot) v ^= uint64_t(refs[t].perSlot[i]) << 60;
            h = Mix(h, v);
        }
    }
    return h;
}

}  // namespace delvaro::solve
