// libFuzzer entry for the rules on arbitrary maps: the first 2,400 bytes (line breaks
// skipped, so a map's text form is a seed) are the cells, a legend character as itself
// and any other byte as one of the twelve kinds; the bytes after them are events (ticks,
// arrows with and without Ctrl and Shift, F2, Enter, Pause, the focus), or without any a
// few hundred drawn from the map. A map without a start gets one at (1,1). After every event each
// table entry stands on a cell of its own kind, inside the grid, and the player stands where the
// game says.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "tests/fuzz/fuzz_check.h"
#include "ui/form.h"
#include "world/map_text.h"

namespace {

using namespace delvaro;

// The map as "level1.bmp", the only file there is.
class OneFilePlatform : public ScriptedPlatform {
public:
    explicit OneFilePlatform(std::vector<uint8_t> file) : file_(std::move(file)) {}
    bool FileExists(const char* name) override { return std::strcmp(name, "level1.bmp") == 0; }
    bool ReadFile(const char* name, uint8_t* buffer, size_t capacity, size_t* length,
                  uint64_t* fileSize) override {
        if (!FileExists(name)) return false;
        *length = file_.size() < capacity ? file_.size() : capacity;
        std::memcpy(buffer, file_.data(), *length);
        *fileSize = file_.size();
        return true;
    }

private:
    std::vector<uint8_t> file_;
};

bool TablesAgreeWithGrid(const WorldState& w) {
    const std::pair<const ObjectTable*, CellKind> tables[] = {
        {&w.BombTable, Bomb},
        {&w.DiamondTable, Diamond},
        {&w.StoneTable, Stone},
        {&w.YellowEnemyTable, YellowEnemy},
        {&w.OliveEnemyTable, OliveEnemy},
    };
    for (const auto& [table, kind] : tables) {
        for (int i = 0; i < SlotCapacity; ++i) {
            const Slot s = table->Slots[i];
            if (s.X < 0) continue;
            if (!InGrid(s.X, s.Y) || s.X % CellSize || s.Y % CellSize) return false;
            if (w.CellAt(s.X, s.Y) != kind) return false;
        }
    }
    return w.GameHalted != 0 || w.CellAt(w.PlayerX, w.PlayerY) == Player;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapPicture map;
    size_t at = 0;
    int cell = 0;
    uint32_t hash = 2166136261u;
    for (; at < size && cell < GridColumns * GridRows; ++at) {
        const uint8_t b = data[at];
        hash = (hash ^ b) * 16777619u;
        if (b == '\n' || b == '\r') continue;
        Colour colour;
        if (!ColourOfLegend(static_cast<char>(b), &colour))
            colour = CellKinds[b % CellKindCount].colour;
        map.Set(cell % GridColumns, cell / GridColumns, colour);
        ++cell;
    }
    for (; cell < GridColumns * GridRows; ++cell) {
        Colour earth;
        ColourOfLegend(':', &earth);
        map.Set(cell % GridColumns, cell / GridColumns, earth);
    }
    // A map with no start puts the player at (1,1) over whatever lies there, which then
    // has no cell of its own kind: the claim is made of maps with a start, so one is put
    // there.
    Colour start;
    ColourOfLegend('P', &start);
    bool hasStart = false;
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x) hasStart = hasStart || map.At(x, y) == start;
    if (!hasStart) map.Set(1, 1, start);
    std::vector<uint8_t> events(data + at, data + size);
    if (events.empty()) {
        // A map alone still gets played: a few hundred events drawn from its bytes.
        for (int i = 0; i < 400; ++i) {
            hash = hash * 1103515245u + 12345u;
            events.push_back(static_cast<uint8_t>(hash >> 16));
        }
    }
    if (events.size() > 3000) events.resize(3000);

    OneFilePlatform platform(EncodeMap24Bit(map));
    auto form = std::make_unique<TForm1>(platform);
    TForm1& f = *form;
    f.FormCreate();
    int starts = 0;
    const uint16_t arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    try {
        for (const uint8_t e : events) {
            if (f.World.GameHalted) {
                if (++starts > 4) break;
                f.NewGame(1, LevelSource::External);
                fuzz::Check(TablesAgreeWithGrid(f.World));
                continue;
            }
            const int what = e & 15;
            if (what < 8) {
                // The clock ticks only while it runs, as in the game.
                if (platform.clockRunning) f.Timer1Timer();
            } else if (what < 12) {
                ShiftState s;
                s.Ctrl = (e >> 4) % 3 == 1;
                s.Shift = (e >> 4) % 3 == 2;
                f.FormKeyDown(arrows[what - 8], s);
            } else if (what == 12) {
                platform.QueueAnswer((e >> 4) & 1);
                f.FormKeyDown(VK_F2, ShiftState{});
            } else if (what == 13) {
                platform.QueueAnswer((e >> 4) & 1);
                platform.QueueAnswer((e >> 5) & 1);
                f.FormKeyDown(VK_RETURN, ShiftState{});
            } else if (what == 14) {
                f.FormKeyDown(VK_PAUSE, ShiftState{});
            } else if ((e >> 4) & 1) {
                f.ApplicationEvents1Activate();
            } else {
                f.ApplicationEvents1Deactivate();
            }
            fuzz::Check(TablesAgreeWithGrid(f.World));
        }
    } catch (const UnansweredQuestion&) {
        // A question nobody queued an answer for ends the run, as in delvaro-sim.
    }
    return 0;
}
