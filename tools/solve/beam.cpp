// The beam search of one sub-goal: expand every kept state by the thirteen actions, drop
// the lost and the seen, keep the nearest, until the goal is reached and survived.
#include "tools/solve/beam.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace delvaro::solve {

Crew::Crew(int threads) {
    for (int i = 1; i < threads; ++i) helpers_.emplace_back([this, i] { Serve(i); });
}

Crew::~Crew() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        quit_ = true;
    }
    start_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

void Crew::Run(const std::function<void(int)>& job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        job_ = &job;
        busy_ = static_cast<int>(helpers_.size());
        ++round_;
    }
    start_.notify_all();
    job(0);
    std::unique_lock<std::mutex> hold(lock_);
    finished_.wait(hold, [this] { return busy_ == 0; });
}

void Crew::Serve(int worker) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            start_.wait(hold, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
            job = job_;
        }
        (*job)(worker);
        std::lock_guard<std::mutex> hold(lock_);
        if (--busy_ == 0) finished_.notify_one();
    }
}

BeamSearch::BeamSearch(Playout& game, const SolveOptions& options, const Setting& setting,
                       Race* race, int index)
    : game_(game),
      options_(options),
      setting_(setting),
      race_(race),
      index_(index),
      started_(Clock::now()) {
    hands_.push_back({&game_, {}});
}

BeamSearch::~BeamSearch() = default;

bool BeamSearch::ShareTicks(const MapSource& source, int threads) {
    std::vector<std::unique_ptr<Playout>> games;
    for (int i = 1; i < threads; ++i) {
        games.push_back(std::make_unique<Playout>());
        std::string message;
        if (!games.back()->Start(source, &message)) return false;
    }
    crew_.reset();
    helperGames_ = std::move(games);
    hands_.resize(1);
    for (auto& g : helperGames_) hands_.push_back({g.get(), {}});
    if (threads > 1) crew_ = std::make_unique<Crew>(threads);
    return true;
}

void BeamSearch::Share(uint32_t count, const std::function<void(Hand&, uint32_t)>& job) {
    if (!crew_) {
        for (uint32_t i = 0; i < count; ++i) job(hands_[0], i);
        return;
    }
    // Small runs of items a time, taken in turn: a thread slowed by the machine takes fewer.
    constexpr uint32_t run = 4;
    std::atomic<uint32_t> next{0};
    crew_->Run([&](int worker) {
        Hand& hand = hands_[worker];
        for (uint32_t from; (from = next.fetch_add(run)) < count;)
            for (uint32_t i = from; i < std::min(count, from + run); ++i) job(hand, i);
    });
}

double BeamSearch::Elapsed() const {
    return std::chrono::duration<double>(Clock::now() - started_).count();
}

bool BeamSearch::TimeUp() const {
    return Elapsed() >= options_.seconds || (options_.stop && options_.stop->load());
}

bool BeamSearch::Beaten() const {
    return race_ && (states_ > race_->bound.load(std::memory_order_relaxed) ||
                     Elapsed() > race_->graceUntil.load(std::memory_order_relaxed));
}

void BeamSearch::Report(const Target& t, int depth, bool force) {
    if (!race_) return;
    const Clock::time_point now = Clock::now();
    if (!force && now - lastReport_ < std::chrono::milliseconds(200)) return;
    lastReport_ = now;
    Progress p;
    p.seconds = Elapsed();
    p.states = states_;
    p.diamondsLeft = std::max(0, game_.DiamondsLeft());
    p.enemiesLeft = std::max(0, game_.YellowLeft()) + std::max(0, game_.OliveLeft());
    p.depth = depth;
    p.goal = t.name;
    p.setting = index_;
    std::lock_guard<std::mutex> hold(race_->lock);
    race_->progress[index_] = p;
}

Found BeamSearch::Reach(const Snapshot& root, const Target& target, int width, int patience,
                        int depth) {
    Begin(root, target, width, patience, depth);
    if (target.kind == Target::Kind::Wait && Done(game_) && WaitWhereThePlayerStands())
        return found_;
    for (int depth = 0; depth <= lastDepth_; ++depth) {
        if (OutOfTime() || Stalled(depth)) return Best();
        const Layer end = Expand(depth);
        if (end == Layer::Found) return std::move(reached_);
        if (end == Layer::Over) return Best();
        KeepBest(depth);
        Advance();
    }
    return Best();
}

// A fresh search from the root: the distances to the target, the root as the only
// state kept and the only one seen.
void BeamSearch::Begin(const Snapshot& root, const Target& target, int width, int patience,
                       int depth) {
    target_ = &target;
    width_ = width;
    patience_ = patience;
    found_ = Found{};
    thrifty_ = Found{};
    thriftyBombs_ = 0;
    lastDepth_ = (depth > 0 ? std::min(depth, options_.maxDepth) : options_.maxDepth) - 1;
    bestScore_ = INT32_MAX;
    bestDepth_ = 0;
    game_.Restore(root);
    rootRemaining_ = game_.Remaining();
    rootEnemies_ = game_.YellowLeft() + game_.OliveLeft();
    rootBombs_ = game_.Bombs();
    DistanceMap(game_.World(), CellIndex(target.x, target.y), dist_);
    visited_.clear();
    visited_.insert(game_.Hash());
    frontier_.resize(1);
    frontier_[0] = root;
    layers_.clear();
}

// A wait on the cell the player already stands on needs no step: stand still there,
// unless that costs a life, and then look for a later time to be there.
bool BeamSearch::WaitWhereThePlayerStands() {
    int idled = 0, survived = 0;
    const StepResult r = Idle(game_, target_->ticks, &idled);
    states_ += idled;
    bool survives = false;
    if (r == StepResult::Goes) {
        survives = Survives(game_, scratch_, &survived);
        states_ += survived;
    }
    if (r == StepResult::Won || survives) {
        found_.ok = true;
        found_.won = r == StepResult::Won;
        found_.wonOnKey = found_.won && game_.WonOnKey();
        found_.path.assign(idled, Action::Wait);
        found_.idled = idled;
        return true;
    }
    game_.Restore(frontier_[0]);
    return false;
}

bool BeamSearch::Stalled(int depth) const {
    return setting_.stallDepth > 0 && depth - bestDepth_ > setting_.stallDepth * patience_;
}

// Every kept state with every action: the candidates for the next tick, unless one of
// them reaches the goal (Found) or the search is over (out of time, or nothing left).
// The children are played first, shared among the threads; then they are read in
// order, as one thread would have met them.
BeamSearch::Layer BeamSearch::Expand(int depth) {
    candidates_.clear();
    order_ = 0;
    children_.resize(frontier_.size() * ActionCount);
    Share(static_cast<uint32_t>(frontier_.size()),
          [this](Hand& hand, uint32_t row) { PlayRow(hand, row); });
    for (uint32_t i = 0; i < frontier_.size(); ++i) {
        for (int a = 0; a < ActionCount; ++a) {
            ++states_;
            if (TryChild(depth, i, static_cast<Action>(a), children_[i * ActionCount + a]))
                return Layer::Found;
        }
        if ((i & 15) == 0) {
            Report(*target_, depth);
            if (OutOfTime()) return Layer::Over;
        }
    }
    return candidates_.empty() ? Layer::Over : Layer::Goes;
}

// The thirteen children of one kept state, on the hand's own playout.
void BeamSearch::PlayRow(Hand& hand, uint32_t row) {
    Playout& game = *hand.game;
    for (int a = 0; a < ActionCount; ++a) {
        Child& c = children_[row * ActionCount + a];
        game.Restore(frontier_[row]);
        c.step = game.Step(static_cast<Action>(a));
        if (c.step != StepResult::Goes) continue;
        c.hash = game.Hash();
        c.cell = PlayerCell(game);
        c.done = Done(game);
        if (!c.done) {
            c.score = Score(game);
            continue;
        }
        int idled = 0, survived = 0;
        c.idle = target_->ticks > 0 ? Idle(game, target_->ticks, &idled) : StepResult::Goes;
        c.survives = c.idle == StepResult::Goes && Survives(game, hand.scratch, &survived);
        c.idled = static_cast<uint16_t>(idled);
        c.survived = static_cast<uint16_t>(survived);
    }
}

// The child played from frontier_[parent] by `action`: dropped, reached (true) or a
// candidate.
bool BeamSearch::TryChild(int depth, uint32_t parent, Action action, const Child& child) {
    if (child.step == StepResult::LifeLost) return false;
    if (child.step == StepResult::Won) {
        Replay(parent, action, 0);
        found_.won = true;
        found_.wonOnKey = game_.WonOnKey();
        reached_ = Finish(depth, parent, action);
        return true;
    }
    if (!visited_.insert(child.hash)) return false;
    if (child.done) return Accept(depth, parent, action, child);
    candidates_.push_back({child.score, order_++, parent, action, child.cell});
    return false;
}

// A child at the goal: reached once a wait's ticks and a second of standing still cost
// no life. One that spent bombs waits a few ticks for a thriftier way.
bool BeamSearch::Accept(int depth, uint32_t parent, Action action, const Child& child) {
    const int idled = child.idled;
    states_ += idled;
    if (child.idle == StepResult::Won) {
        Replay(parent, action, idled);
        found_.won = true;
        found_.wonOnKey = game_.WonOnKey();
        reached_ = Finish(depth, parent, action);
        reached_.path.insert(reached_.path.end(), idled, Action::Wait);
        reached_.idled = idled;
        return true;
    }
    if (child.idle == StepResult::Goes) states_ += child.survived;
    if (child.idle == StepResult::Goes && child.survives) {
        Replay(parent, action, idled);
        const int spent = rootBombs_ - game_.Bombs();
        Found f = Finish(depth, parent, action);
        f.path.insert(f.path.end(), idled, Action::Wait);
        f.idled = idled;
        if (spent <= 0) {
            reached_ = std::move(f);
            return true;
        }
        found_ = Found{};
        if (!thrifty_.ok || spent < thriftyBombs_) {
            thrifty_ = std::move(f);
            thriftyBombs_ = spent;
            game_.Save(thriftyState_);
            lastDepth_ = std::min(lastDepth_, depth + options_.thriftDepth);
        }
        return false;
    }
    candidates_.push_back({-1000000, order_++, parent, action, child.cell});
    return false;
}

// The child again on the search's own playout, with the wait's ticks: the state the
// search goes on from.
void BeamSearch::Replay(uint32_t parent, Action action, int idled) {
    game_.Restore(frontier_[parent]);
    (void)game_.Step(action);
    for (int i = 0; i < idled; ++i) (void)game_.Step(Action::Wait);
}

// The best candidates, but only so many with the player on one cell: states that differ
// only in where the enemies are would otherwise crowd out every other way. They stay in
// the order they were found, so that ties stay in action order.
void BeamSearch::KeepBest(int depth) {
    auto better = [](const Candidate& a, const Candidate& b) {
        return a.score != b.score ? a.score < b.score : a.order < b.order;
    };
    std::sort(candidates_.begin(), candidates_.end(), better);
    if (candidates_[0].score < bestScore_) {
        bestScore_ = candidates_[0].score;
        bestDepth_ = depth;
    }
    size_t keep = 0;
    perCell_.assign(GridCells, 0);
    const int cap = std::max(1, width_ / options_.cellShare);
    for (size_t k = 0; k < candidates_.size() && keep < size_t(width_); ++k) {
        if (perCell_[candidates_[k].cell]++ >= cap) continue;
        candidates_[keep++] = candidates_[k];
    }
    candidates_.resize(keep);
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
}

// The kept candidates played again into the states of the next tick.
void BeamSearch::Advance() {
    next_.resize(candidates_.size());
    std::vector<Kept> layer(candidates_.size());
    for (size_t k = 0; k < candidates_.size(); ++k)
        layer[k] = {candidates_[k].parent, candidates_[k].action};
    Share(static_cast<uint32_t>(candidates_.size()), [this](Hand& hand, uint32_t k) {
        const Candidate& c = candidates_[k];
        hand.game->Restore(frontier_[c.parent]);
        (void)hand.game->Step(c.action);
        hand.game->Save(next_[k]);
    });
    layers_.push_back(std::move(layer));
    std::swap(frontier_, next_);
}

// Nothing reached: the thrifty way if one was put aside, else nothing.
Found BeamSearch::Best() {
    if (!thrifty_.ok) return found_;
    game_.Restore(thriftyState_);
    return thrifty_;
}

bool BeamSearch::Done(const Playout& game) const {
    const Target& t = *target_;
    if (t.settled)
        return game.YellowLeft() + game.OliveLeft() < rootEnemies_ && !BlastsWaiting(game.World());
    if (t.anyProgress) return game.Remaining() < rootRemaining_;
    const WorldState& w = game.World();
    if (t.kind == Target::Kind::Open) return w.CellAt(t.x, t.y) != SoftWall;
    if (t.kind == Target::Kind::Reach || t.kind == Target::Kind::Wait)
        return w.PlayerX == t.x && w.PlayerY == t.y;
    if (t.kind == Target::Kind::Crate) return w.CellAt(t.x, t.y) != BombCrate;
    return !TableOf(w, t.kind)->Used(t.slot);
}

int BeamSearch::Score(const Playout& game) const {
    const Target& t = *target_;
    const WorldState& w = game.World();
    int d = dist_[CellIndex(w.PlayerX, w.PlayerY)];
    if (d >= Unreachable) d = 10000;
    int score = d * 4;
    const ObjectTable* table = TableOf(w, t.kind);
    if (table && table->Used(t.slot) && t.kind != Target::Kind::Diamond) {
        // An enemy walks: stay near where it is now, too.
        const Slot& s = table->Slots[t.slot];
        score += (std::abs(s.X - w.PlayerX) + std::abs(s.Y - w.PlayerY)) / CellSize;
    }
    score += (rootBombs_ - game.Bombs()) * setting_.bombCost;
    return score;
}

// True when standing still for the safe ticks costs no life; the playout is left as it
// was, and *played says how many ticks were played.
bool BeamSearch::Survives(Playout& game, Snapshot& scratch, int* played) const {
    game.Save(scratch);
    bool ok = true;
    *played = 0;
    for (int i = 0; i < options_.safeTicks && ok; ++i) {
        const StepResult r = game.Step(Action::Wait);
        ++*played;
        if (r == StepResult::LifeLost) ok = false;
        if (r == StepResult::Won) break;
    }
    game.Restore(scratch);
    return ok;
}

// Stands still for up to `ticks` ticks, stopping at a lost life or a won level: the
// outcome of the last tick played, and in *played how many were.
StepResult BeamSearch::Idle(Playout& game, int ticks, int* played) const {
    StepResult r = StepResult::Goes;
    for (*played = 0; *played < ticks;) {
        r = game.Step(Action::Wait);
        ++*played;
        if (r != StepResult::Goes) break;
    }
    return r;
}

uint16_t BeamSearch::PlayerCell(const Playout& game) {
    return static_cast<uint16_t>(CellIndex(game.World().PlayerX, game.World().PlayerY));
}

namespace {

// A sub-goal of standing on a grid cell.
Target StandOn(int cell) {
    Target t;
    t.kind = Target::Kind::Reach;
    t.x = cell / GridRows * CellSize;
    t.y = cell % GridRows * CellSize;
    t.name = NameOf(t.kind, t.x, t.y);
    return t;
}

// The way on, then the way after it: the second's end is the whole way's end.
Found Joined(Found way, const Found& after) {
    way.path.insert(way.path.end(), after.path.begin(), after.path.end());
    way.won = after.won;
    way.wonOnKey = after.wonOnKey;
    way.idled = 0;
    way.diedX = way.diedY = -1;
    return way;
}

}  // namespace

Found BeamSearch::Blast(const Snapshot& root, const Target& wall, int width) {
    // Ticks a thrown bomb may take to open the wall, and the cells tried beside it.
    constexpr int fuseTicks = 6;
    constexpr size_t centresTried = 3;
    game_.Restore(root);
    if (game_.Bombs() <= 0) return Found{};
    std::vector<int> centres = BlastCentres(game_.World(), wall.x, wall.y);
    if (centres.size() > centresTried) centres.resize(centresTried);
    for (const int centre : centres) {
        if (OutOfTime()) break;
        const Target dig = StandOn(centre);
        Found way = Reach(root, dig, width);
        if (!way.ok || way.won) {
            if (way.won) return way;
            continue;
        }
        Snapshot dug;
        game_.Save(dug);
        Target stand = dig;
        stand.y -= 2 * CellSize;
        stand.name = NameOf(stand.kind, stand.x, stand.y);
        Found up = Reach(dug, stand, width);
        if (!up.ok) continue;
        way.path.insert(way.path.end(), up.path.begin(), up.path.end());
        if (up.won) {
            way.won = true;
            way.wonOnKey = up.wonOnKey;
            return way;
        }
        const WorldState& w = game_.World();
        const uint8_t drop = w.CellAt(dig.x, dig.y - CellSize);
        if (w.CellAt(dig.x, dig.y) != Empty || (drop != Empty && drop != Earth)) continue;
        StepResult r = game_.Step(Action::ThrowDown);
        ++states_;
        way.path.push_back(Action::ThrowDown);
        int waited = 0;
        while (r == StepResult::Goes && waited < fuseTicks &&
               game_.World().CellAt(wall.x, wall.y) == SoftWall) {
            r = game_.Step(Action::Wait);
            ++states_;
            ++waited;
            way.path.push_back(Action::Wait);
        }
        if (r == StepResult::LifeLost) continue;
        way.idled = waited;
        way.diedX = way.diedY = -1;
        if (r == StepResult::Won) {
            way.won = true;
            way.wonOnKey = false;
            return way;
        }
        if (game_.World().CellAt(wall.x, wall.y) == SoftWall) continue;
        int survived = 0;
        const bool safe = Survives(game_, scratch_, &survived);
        states_ += survived;
        if (safe) return way;
    }
    return Found{};
}

Found BeamSearch::Throw(const Snapshot& root, const Target& enemy, int width) {
    // The throws tried, and the ticks the player has to get clear and see a kill.
    constexpr size_t throwsTried = 3;
    constexpr int clearTicks = 60;
    game_.Restore(root);
    if (game_.Bombs() <= 0) return Found{};
    std::vector<solve::Throw> throws = BombThrows(game_.World(), enemy.x, enemy.y);
    if (throws.size() > throwsTried) throws.resize(throwsTried);
    for (const solve::Throw& th : throws) {
        if (OutOfTime()) break;
        const Target stand = StandOn(th.stance);
        Found way = Reach(root, stand, width);
        if (!way.ok || way.won) {
            if (way.won) return way;
            continue;
        }
        // The cell it goes into, as the way there left it.
        const WorldState& w = game_.World();
        const int d = ActionDirection(th.action);
        const int into = th.stance + (d == 0 ? -GridRows : d == 1 ? GridRows : 1);
        const uint8_t k = w.Grid[into];
        const uint8_t below = w.Grid[into + 1];
        if ((k != Empty && k != Earth) ||
            (below != Empty && below != YellowEnemy && below != OliveEnemy))
            continue;
        const StepResult r = game_.Step(th.action);
        ++states_;
        if (r == StepResult::LifeLost) continue;
        way.path.push_back(th.action);
        if (r == StepResult::Won) {
            way.won = true;
            way.wonOnKey = game_.WonOnKey();
            return way;
        }
        Snapshot thrown;
        game_.Save(thrown);
        Target clear = stand;
        clear.anyProgress = true;
        clear.settled = true;
        clear.name = enemy.name;
        Found after = Reach(thrown, clear, width, 1, clearTicks);
        if (!after.ok) continue;
        return Joined(std::move(way), after);
    }
    return Found{};
}

Found BeamSearch::DropOn(const Snapshot& root, const Target& enemy, int width) {
    // The plugs tried, and the ticks the player may wait beside one.
    constexpr size_t dropsTried = 3;
    constexpr int waitTicks = 200;
    game_.Restore(root);
    std::vector<Drop> drops = PlugDrops(game_.World(), enemy.x, enemy.y);
    if (drops.size() > dropsTried) drops.resize(dropsTried);
    for (const Drop& drop : drops) {
        if (OutOfTime()) break;
        const Target stand = StandOn(drop.stance);
        Found way = Reach(root, stand, width);
        if (!way.ok || way.won) {
            if (way.won) return way;
            continue;
        }
        Snapshot beside;
        game_.Save(beside);
        Target wait = stand;
        wait.settled = true;
        wait.name = enemy.name;
        Found after = Reach(beside, wait, width, 2, waitTicks);
        if (!after.ok) continue;
        return Joined(std::move(way), after);
    }
    return Found{};
}

// The way to the child the playout holds; for a killed enemy, where it was just before
// it died, for the run's comment. Only an enemy that died gets its comment: on the way
// to it another diamond or enemy may have been taken first.
Found BeamSearch::Finish(size_t depth, uint32_t parent, Action last) {
    found_.ok = true;
    found_.path = PathTo(depth, parent, last);
    const Target& target = *target_;
    const ObjectTable* table = TableOf(game_.World(), target.kind);
    if (table && target.kind != Target::Kind::Diamond && !table->Used(target.slot)) {
        game_.Save(scratch_);
        game_.Restore(frontier_[parent]);
        const ObjectTable* t = TableOf(game_.World(), target.kind);
        if (t->Used(target.slot)) {
            found_.diedX = t->Slots[target.slot].X;
            found_.diedY = t->Slots[target.slot].Y;
        }
        game_.Restore(scratch_);
    }
    return found_;
}

std::vector<Action> BeamSearch::PathTo(size_t depth, uint32_t index, Action last) const {
    std::vector<Action> path(depth + 1);
    path[depth] = last;
    for (size_t d = depth; d-- > 0;) {
        const Kept& k = layers_[d][index];
        path[d] = k.action;
        index = k.parent;
    }
    return path;
}

}  // namespace delvaro::solve
