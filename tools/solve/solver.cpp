// The solver: each search of the portfolio reaches the plan's goals, then chooses its
// sub-goals itself in orders explored by limited discrepancy; the portfolio runs the
// searches side by side and keeps the win with the fewest states.
#include "tools/solve/solver.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "tools/solve/beam.h"
#include "tools/solve/targets.h"

namespace delvaro::solve {

namespace {

using Clock = std::chrono::steady_clock;

// One search of the portfolio, from the level's start to a win or to the end of its
// time: the plan's goals in order, then the automatic choice, its orders explored by
// limited discrepancy: first the setting's own order all the way, then every way that
// departs from it once, then twice, and so on.
class SearchRun {
public:
    // `threads` share each tick of the search.
    SearchRun(const SolveOptions& options, const Setting& setting, Race* race, int index,
              int threads)
        : options_(options),
          setting_(setting),
          index_(index),
          threads_(threads),
          search_(game_, options, setting, race, index) {}

    SolveResult Run(const MapSource& source, const std::vector<Target>& planned);

private:
    // A sub-goal reached, kept so that a later pass over the same states costs nothing.
    struct Reached {
        Found found;
        Snapshot after;
        std::vector<std::string> notes;
    };

    // The steps of Run, in the order they run; each true when it settled the run.
    bool PlayPrefix();
    bool ReachPlanned(const std::vector<Target>& planned);
    bool Explore();
    bool Dive(const Snapshot& at, int budget);

    // One sub-goal from `at`: the beam search, and for a soft wall a bomb of the player's
    // own thrown down beside it when the search found no way.
    Found ReachTarget(const Snapshot& at, const Target& t, int width, int patience = 1);

    std::vector<std::string> Notes(const Target& t, const Found& f, const Snapshot& before,
                                   const Snapshot& after);
    void Append(const std::vector<std::string>& lines, const Found& f);
    void Fill(bool won, const std::string& why);
    void NotFound(const std::string& what);

    const SolveOptions& options_;
    Setting setting_;
    int index_;
    int threads_;
    Playout game_;
    BeamSearch search_;
    SolveResult result_;
    Snapshot state_;  // where the run has got to

    // The automatic choice: reached sub-goals by state and target, failed ones by what
    // they faced, states plainly lost, and the run that got furthest.
    std::unordered_map<uint64_t, std::shared_ptr<Reached>> reachedBefore_;
    std::unordered_set<uint64_t> failed_;
    std::unordered_set<uint64_t> lost_;
    Snapshot bestState_;
    std::vector<Action> bestActions_;
    std::vector<std::pair<size_t, std::string>> bestComments_;
    int bestLeft_ = 0;
    bool won_ = false;
    bool exhausted_ = true;  // every way within the discrepancies was tried
    // After a plan the soft walls in the way are not sub-goals of their own: the runs
    // found from the plans stay as they were.
    bool walls_ = true;
};

SolveResult SearchRun::Run(const MapSource& source, const std::vector<Target>& planned) {
    result_.setting = index_;
    result_.settingName = setting_.Name();
    walls_ = options_.wallsInTheWay && planned.empty();
    std::string message;
    if (!game_.Start(source, &message)) {
        result_.status = SolveResult::Status::Refused;
        result_.message = message;
        return std::move(result_);
    }
    result_.status = SolveResult::Status::NotFound;
    if (threads_ > 1) (void)search_.ShareTicks(source, threads_);
    if (PlayPrefix() || ReachPlanned(planned)) return std::move(result_);
    if (Explore()) {
        Fill(true, "");
    } else {
        result_.actions = bestActions_;
        result_.comments = bestComments_;
        state_ = bestState_;
        NotFound("no sub-goal could be reached");
    }
    return std::move(result_);
}

// A run to go on from: it is played first and becomes the start of this one.
bool SearchRun::PlayPrefix() {
    for (size_t i = 0; i < options_.prefix.size(); ++i) {
        const StepResult r = game_.Step(options_.prefix[i]);
        result_.actions.push_back(options_.prefix[i]);
        if (r == StepResult::Won) {
            result_.status = SolveResult::Status::Won;
            result_.wonOnKey = game_.WonOnKey();
            return true;
        }
        if (r == StepResult::LifeLost) {
            result_.message = "the run given to go on from loses a life";
            result_.diamondsLeft = result_.enemiesLeft = 1;
            return true;
        }
    }
    game_.Save(state_);
    return false;
}

// The plan's goals in order; one that cannot be reached ends the run.
bool SearchRun::ReachPlanned(const std::vector<Target>& planned) {
    for (Target t : planned) {
        game_.Restore(state_);
        const ObjectTable* table = TableOf(game_.World(), t.kind);
        if (table && !table->Used(t.slot)) continue;  // taken on the way to an earlier goal
        if (t.here) {
            // The cell the last goal left the player on.
            t.x = game_.World().PlayerX;
            t.y = game_.World().PlayerY;
            t.here = false;
            t.name = WaitName(t);
        }
        Found f = search_.Reach(state_, t, setting_.beamWidth);
        // A goal the author asked for is worth a wider look before giving up.
        if (!f.ok && !search_.OutOfTime()) f = search_.Reach(state_, t, setting_.beamWidth * 4, 3);
        if (!f.ok) {
            NotFound("no way found to the " + t.name + " (plan line " + std::to_string(t.line) +
                     ")");
            return true;
        }
        Snapshot reached;
        game_.Save(reached);
        Append(Notes(t, f, state_, reached), f);
        state_ = reached;
        if (f.won) {
            result_.wonOnKey = f.wonOnKey;
            Fill(true, "");
            return true;
        }
    }
    return false;
}

// The automatic choice from where the plan left off, by limited discrepancy; true when
// it won. Otherwise the run that got furthest is in bestActions_.
bool SearchRun::Explore() {
    bestState_ = state_;
    bestActions_ = result_.actions;
    bestComments_ = result_.comments;
    game_.Restore(state_);
    bestLeft_ = game_.Remaining();
    const Snapshot root = state_;
    const size_t rootActions = result_.actions.size(), rootComments = result_.comments.size();
    for (int budget = 0; !search_.OutOfTime(); ++budget) {
        exhausted_ = true;
        result_.actions.resize(rootActions);
        result_.comments.resize(rootComments);
        if (Dive(root, budget)) break;
        if (exhausted_) break;
    }
    return won_;
}

// Tries the goals from `at` with `budget` departures from the setting's order left.
bool SearchRun::Dive(const Snapshot& at, int budget) {
    if (search_.OutOfTime()) return false;
    game_.Restore(at);
    const uint64_t here = game_.Hash();
    if (lost_.count(here)) return false;
    if (PlainlyLost(game_.World(), game_.Bombs())) {
        lost_.insert(here);
        return false;
    }
    std::vector<Target> targets =
        AutomaticTargets(game_.World(), game_.Bombs(), setting_, setting_.seed ? here : 0, walls_);
    if (targets.size() > size_t(options_.candidates)) {
        targets.resize(options_.candidates);
        exhausted_ = false;
    }
    const uint64_t situation = Situation(game_.World(), game_.Bombs());
    const size_t actions = result_.actions.size(), comments = result_.comments.size();
    int departures = 0;  // goals that could be reached but were passed over
    for (const Target& t : targets) {
        if (departures > budget) {
            exhausted_ = false;
            break;
        }
        const uint64_t key = TargetKey(t);
        if (failed_.count(key ^ situation)) continue;
        std::shared_ptr<Reached> r;
        const uint64_t memo = (here * 0x9E3779B97F4A7C15ull) ^ key;
        auto known = reachedBefore_.find(memo);
        if (known != reachedBefore_.end()) {
            r = known->second;
        } else {
            Found f = ReachTarget(at, t, setting_.beamWidth);
            // The last few are worth a wider and more patient look: there is no other
            // order left to try them in.
            if (!f.ok && !search_.OutOfTime() && game_.Remaining() <= 3) {
                game_.Restore(at);
                if (game_.Remaining() <= 3) f = ReachTarget(at, t, setting_.beamWidth * 4, 3);
            }
            if (search_.OutOfTime()) return false;
            if (!f.ok) {
                failed_.insert(key ^ situation);
                continue;
            }
            r = std::make_shared<Reached>();
            game_.Save(r->after);
            r->notes = Notes(t, f, at, r->after);
            r->found = std::move(f);
            reachedBefore_.emplace(memo, r);
        }
        Append(r->notes, r->found);
        if (r->found.won) {
            result_.wonOnKey = r->found.wonOnKey;
            state_ = r->after;
            won_ = true;
            return true;
        }
        game_.Restore(r->after);
        if (game_.Remaining() < bestLeft_) {
            bestLeft_ = game_.Remaining();
            bestState_ = r->after;
            bestActions_ = result_.actions;
            bestComments_ = result_.comments;
        }
        if (Dive(r->after, budget - departures)) return true;
        if (search_.OutOfTime()) return false;
        result_.actions.resize(actions);
        result_.comments.resize(comments);
        ++departures;
    }
    return false;
}

Found SearchRun::ReachTarget(const Snapshot& at, const Target& t, int width, int patience) {
    const bool enemy = t.kind == Target::Kind::Yellow || t.kind == Target::Kind::Olive;
    game_.Restore(at);
    const int bombs = game_.Bombs(), enemies = game_.YellowLeft() + game_.OliveLeft();
    const int remaining = game_.Remaining();
    int groupKills = 0;  // of the best throw the map offers, when it takes a group
    if (enemy && walls_ && bombs > 0) {
        const std::vector<Throw> throws = BombThrows(game_.World(), t.x, t.y);
        if (!throws.empty() && throws[0].kills >= 2) groupKills = throws[0].kills;
    }
    if (groupKills > 0 && setting_.throwsFirst) {
        Found f = search_.Throw(at, t, width);
        if (f.ok || search_.OutOfTime()) return f;
    }
    Found f = search_.Reach(at, t, width, patience);
    if (search_.OutOfTime()) return f;
    if (f.ok && !f.won && groupKills > 0 && !setting_.throwsFirst) {
        // A bomb is best spent on a group: a way that spends bombs and takes fewer than
        // the throw would gives way to the throw, if the throw works.
        const int spent = bombs - game_.Bombs();
        const int killed = enemies - game_.YellowLeft() - game_.OliveLeft();
        if (spent > 0 && killed < groupKills) {
            Snapshot reached;
            game_.Save(reached);
            Found thrown = search_.Throw(at, t, width);
            if (thrown.ok || search_.OutOfTime()) return thrown;
            game_.Restore(reached);
        }
        return f;
    }
    if (f.ok) return f;
    if (t.kind == Target::Kind::Open) return search_.Blast(at, t, width);
    if (!enemy || !walls_) return f;
    if (groupKills > 0 && !setting_.throwsFirst) {
        f = search_.Throw(at, t, width);
        if (f.ok || search_.OutOfTime()) return f;
    }
    // One of the last few enemies that the search could not reach: a bomb thrown where it
    // will be, or a stone dropped as it comes under. Earlier on, another order is tried.
    if (remaining > 3) return f;
    if (groupKills == 0) f = search_.Throw(at, t, width);
    if (f.ok || search_.OutOfTime()) return f;
    return search_.DropOn(at, t, width);
}

// The comments a reached goal adds to the run, from the states before and after it.
std::vector<std::string> SearchRun::Notes(const Target& t, const Found& f, const Snapshot& before,
                                          const Snapshot& after) {
    std::vector<std::string> lines{"# " + t.name};
    game_.Restore(before);
    const int diamonds = game_.DiamondsLeft(), yellow = game_.YellowLeft(),
              olive = game_.OliveLeft();
    game_.Restore(after);
    const ObjectTable* table = TableOf(game_.World(), t.kind);
    const bool enemy = t.kind == Target::Kind::Yellow || t.kind == Target::Kind::Olive;
    std::string note;
    if (table && table->Used(t.slot)) {
        // Something else was taken on the way: say what.
        note = game_.DiamondsLeft() < diamonds ? "a diamond went first"
               : game_.YellowLeft() < yellow   ? "a yellow went first"
               : game_.OliveLeft() < olive     ? "an olive went first"
                                               : "";
    } else if (enemy && f.diedX >= 0) {
        const CellKind k = game_.World().CellAt(f.diedX, f.diedY);
        note = NameOf(t.kind, f.diedX, f.diedY) +
               (k == Stone || k == Diamond ? " crushed" : " blasted");
    } else if (enemy) {
        note = t.name + " killed";
    }
    if (!f.won && !note.empty()) lines.push_back("# " + note);
    return lines;
}

void SearchRun::Append(const std::vector<std::string>& lines, const Found& f) {
    for (const std::string& l : lines) result_.comments.push_back({result_.actions.size(), l});
    if (f.idled > 0)
        result_.comments.push_back({result_.actions.size() + f.path.size() - f.idled,
                                    "# standing still for " + std::to_string(f.idled) +
                                        (f.idled == 1 ? " tick" : " ticks")});
    result_.actions.insert(result_.actions.end(), f.path.begin(), f.path.end());
}

// The run's outcome, its effort and what it leaves, from the state it got to.
void SearchRun::Fill(bool won, const std::string& why) {
    result_.status = won ? SolveResult::Status::Won : SolveResult::Status::NotFound;
    result_.states = search_.States();
    result_.seconds = search_.Elapsed();
    game_.Restore(state_);
    result_.diamondsLeft = std::max(0, game_.DiamondsLeft());
    result_.enemiesLeft = std::max(0, game_.YellowLeft()) + std::max(0, game_.OliveLeft());
    if (won) result_.diamondsLeft = result_.enemiesLeft = 0;
    result_.message = why;
}

// No win: why, and how far the run got.
void SearchRun::NotFound(const std::string& what) {
    game_.Restore(state_);
    const int enemies = std::max(0, game_.YellowLeft()) + std::max(0, game_.OliveLeft());
    const std::string best =
        "; best reached: " + LeftText(std::max(0, game_.DiamondsLeft()), enemies);
    if (options_.stop && options_.stop->load())
        return Fill(false,
                    "stopped after " + std::to_string(int(search_.Elapsed() + 0.5)) + " s" + best);
    if (search_.TimeUp())
        return Fill(false, "no winning run found in " + std::to_string(int(options_.seconds)) +
                               " s" + best);
    Fill(false, what + best);
}

// The searches of the portfolio side by side, one thread each, and the live line.
class Portfolio {
public:
    Portfolio(const MapSource& source, const std::vector<Target>& planned,
              const SolveOptions& options)
        : source_(source), planned_(planned), options_(options) {}

    SolveResult Run();

private:
    void ChooseSettings();
    void RunOne(size_t k);
    void ShowProgress();
    SolveResult Pick();

    const MapSource& source_;
    const std::vector<Target>& planned_;
    const SolveOptions& options_;
    std::vector<int> indices_;  // each search's setting
    std::vector<int> threads_;  // and its threads
    std::vector<Setting> settings_;
    std::vector<SolveResult> results_;
    Race race_;
    Clock::time_point started_;
};

SolveResult Portfolio::Run() {
    ChooseSettings();
    race_.progress.resize(*std::max_element(indices_.begin(), indices_.end()) + 1);
    results_.resize(indices_.size());
    started_ = Clock::now();
    std::vector<std::thread> threads;
    std::atomic<size_t> running{indices_.size()};
    for (size_t k = 0; k < indices_.size(); ++k)
        threads.emplace_back([&, k] {
            RunOne(k);
            running.fetch_sub(1);
        });
    while (running.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ShowProgress();
    }
    for (std::thread& t : threads) t.join();
    return Pick();
}

// Settings 0 to searches-1, or the one asked for; every one as wide as asked, if asked.
// The jobs' threads are dealt out among them, the first ones taking what is left over.
void Portfolio::ChooseSettings() {
    const int jobs = std::max(1, options_.jobs);
    if (options_.onlySetting >= 0) {
        indices_.push_back(options_.onlySetting);
    } else {
        const int searches = options_.searches > 0 ? options_.searches : jobs;
        for (int i = 0; i < searches; ++i) indices_.push_back(i);
    }
    const int n = static_cast<int>(indices_.size());
    for (int k = 0; k < n; ++k) threads_.push_back(std::max(1, jobs / n + (k < jobs % n)));
    for (int i : indices_) {
        Setting s = PortfolioSetting(i, options_.beamWidth);
        if (options_.widthGiven) s.beamWidth = options_.beamWidth;
        settings_.push_back(s);
    }
}

void Portfolio::RunOne(size_t k) {
    results_[k] =
        SearchRun(options_, settings_[k], &race_, indices_[k], threads_[k]).Run(source_, planned_);
    if (results_[k].status != SolveResult::Status::Won) return;
    // The win with the fewest states counts, the lower index on a tie: the same for
    // every timing.
    std::lock_guard<std::mutex> hold(race_.lock);
    const uint64_t s = results_[k].states;
    if (s < race_.bound.load() || (s == race_.bound.load() && indices_[k] < race_.winner)) {
        race_.bound.store(s);
        race_.winner = indices_[k];
    }
    if (race_.graceUntil.load() > 1e299) race_.graceUntil.store(results_[k].seconds * 1.5 + 1);
}

// The live line shows the search that is furthest on, and the states of them all.
void Portfolio::ShowProgress() {
    if (!options_.progress) return;
    Progress best;
    bool any = false;
    uint64_t states = 0;
    {
        std::lock_guard<std::mutex> hold(race_.lock);
        for (int i : indices_) {
            const Progress& p = race_.progress[i];
            states += p.states;
            if (p.seconds == 0) continue;
            const int left = p.diamondsLeft + p.enemiesLeft;
            if (!any || left < best.diamondsLeft + best.enemiesLeft) best = p;
            any = true;
        }
    }
    if (!any) return;
    best.states = states;
    best.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    best.jobs = static_cast<int>(indices_.size());
    options_.progress(best);
}

// The win the race names; without one, the partial run that got furthest. Its states
// are those of every search together.
SolveResult Portfolio::Pick() {
    uint64_t total = 0;
    for (const SolveResult& r : results_) total += r.states;
    size_t pick = 0;
    bool found = false;
    for (size_t k = 0; k < results_.size(); ++k) {
        if (results_[k].status == SolveResult::Status::Won && indices_[k] == race_.winner) {
            pick = k;
            found = true;
        }
    }
    if (!found) {
        for (size_t k = 1; k < results_.size(); ++k) {
            const int a = results_[k].diamondsLeft + results_[k].enemiesLeft;
            const int b = results_[pick].diamondsLeft + results_[pick].enemiesLeft;
            if (a < b) pick = k;
        }
    }
    SolveResult result = std::move(results_[pick]);
    result.states = total;
    result.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    return result;
}

// The map and the plan as the game starts them: refused (with the reason in *refusal)
// when the game refuses the map, it has no start or nothing to win, or the plan names
// what the level does not hold.
bool Admit(const MapSource& source, const std::vector<Goal>& plan, std::vector<Target>* planned,
           SolveResult* refusal) {
    refusal->status = SolveResult::Status::Refused;
    Playout game;
    std::string message;
    if (!game.Start(source, &message)) {
        refusal->message = message;
        return false;
    }
    if (!HasStart(source)) {
        refusal->message = "the map has no start: no lime cell for the player";
        return false;
    }
    if (game.Remaining() == 0) {
        refusal->message = "the map has nothing to win: no diamond and no enemy";
        return false;
    }
    for (const Goal& g : plan) {
        Target t;
        if (!Resolve(game.World(), g, &t, &refusal->message)) return false;
        planned->push_back(t);
    }
    return true;
}

}  // namespace

std::string Setting::Name() const {
    std::string n = "width " + std::to_string(beamWidth) + ", " + OrderName(order);
    if (order == TargetOrder::Shuffled) n += " (seed " + std::to_string(seed) + ")";
    if (bombCost != 6) n += ", bomb cost " + std::to_string(bombCost);
    if (stallDepth != 120) n += ", patience " + std::to_string(stallDepth);
    if (wallsFirst) n += ", soft walls first";
    return n;
}

Setting PortfolioSetting(int index, int baseWidth) {
    // Widths as multiples of the base: a narrow search is quick where the way is plain, a
    // wide one keeps the ways that wait for a guard.
    struct Row {
        int widthPercent;
        TargetOrder order;
        int bombCost;
        int stall;
        bool wallsFirst = false;
    };
    static const Row rows[] = {
        {100, TargetOrder::Nearest, 6, 120},
        {25, TargetOrder::Nearest, 6, 80},
        {400, TargetOrder::Nearest, 6, 200},
        {100, TargetOrder::EnemiesFirst, 6, 120},
        {50, TargetOrder::TopFirst, 6, 120},
        {200, TargetOrder::Nearest, 20, 160},
        {100, TargetOrder::DiamondsFirst, 6, 120, true},
        {50, TargetOrder::Shuffled, 6, 100, true},
        {200, TargetOrder::EnemiesFirst, 12, 200},
        {25, TargetOrder::TopFirst, 6, 80},
        {100, TargetOrder::Shuffled, 3, 120},
        {800, TargetOrder::Nearest, 6, 300},
        {50, TargetOrder::EnemiesFirst, 6, 100},
        {200, TargetOrder::TopFirst, 12, 160},
        {25, TargetOrder::Shuffled, 6, 60},
        {400, TargetOrder::DiamondsFirst, 6, 200},
    };
    constexpr int count = sizeof rows / sizeof rows[0];
    const Row& r = rows[index % count];
    Setting s;
    s.beamWidth = std::max(10, baseWidth * r.widthPercent / 100);
    s.order = r.order;
    s.bombCost = r.bombCost;
    s.stallDepth = r.stall;
    s.wallsFirst = r.wallsFirst;
    // Half the first eight throw a bomb at a group first: not every level wants it.
    s.throwsFirst = index == 1 || index == 4 || index == 6 || index == 7;
    if (index >= count) {
        s.order = TargetOrder::Shuffled;
        s.seed = static_cast<uint32_t>(index);
    } else if (r.order == TargetOrder::Shuffled) {
        s.seed = static_cast<uint32_t>(index + 1);
    }
    return s;
}

SolveResult Solve(const MapSource& source, const std::vector<Goal>& plan,
                  const SolveOptions& options) {
    SolveResult refusal;
    std::vector<Target> planned;
    if (!Admit(source, plan, &planned, &refusal)) return refusal;
    return Portfolio(source, planned, options).Run();
}

}  // namespace delvaro::solve
