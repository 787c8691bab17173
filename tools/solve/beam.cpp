// The beam search of one sub-goal: expand every kept state by the thirteen actions, drop
// the lost and the seen, keep the nearest, until the goal is reached and survived.
#include "tools/solve/beam.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace delvaro::solve {

BeamSearch::BeamSearch(Playout& game, const SolveOptions& options, const Setting& setting,
                       Race* race, int index)
    : game_(game),
      options_(options),
      setting_(setting),
      race_(race),
      index_(index),
      started_(Clock::now()) {}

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

Found BeamSearch::Reach(const Snapshot& root, const Target& target, int width, int patience) {
    Begin(root, target, width, patience);
    if (target.kind == Target::Kind::Wait && Done() && WaitWhereThePlayerStands()) return found_;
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
void BeamSearch::Begin(const Snapshot& root, const Target& target, int width, int patience) {
    target_ = &target;
    width_ = width;
    patience_ = patience;
    found_ = Found{};
    thrifty_ = Found{};
    thriftyBombs_ = 0;
    lastDepth_ = options_.maxDepth - 1;
    bestScore_ = INT32_MAX;
    bestDepth_ = 0;
    game_.Restore(root);
    rootRemaining_ = game_.Remaining();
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
    int idled = 0;
    const StepResult r = Idle(target_->ticks, &idled);
    if (r == StepResult::Won || (r == StepResult::Goes && Survives())) {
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
BeamSearch::Layer BeamSearch::Expand(int depth) {
    candidates_.clear();
    order_ = 0;
    for (uint32_t i = 0; i < frontier_.size(); ++i) {
        for (int a = 0; a < ActionCount; ++a) {
            const Action action = static_cast<Action>(a);
            game_.Restore(frontier_[i]);
            const StepResult r = game_.Step(action);
            ++states_;
            if (TryChild(depth, i, action, r)) return Layer::Found;
        }
        if ((i & 15) == 0) {
            Report(*target_, depth);
            if (OutOfTime()) return Layer::Over;
        }
    }
    return candidates_.empty() ? Layer::Over : Layer::Goes;
}

// The child the playout holds, played from frontier_[parent] by `action`: dropped,
// reached (true) or a candidate.
bool BeamSearch::TryChild(int depth, uint32_t parent, Action action, StepResult step) {
    if (step == StepResult::LifeLost) return false;
    if (step == StepResult::Won) {
        found_.won = true;
        found_.wonOnKey = game_.WonOnKey();
        reached_ = Finish(depth, parent, action);
        return true;
    }
    if (!visited_.insert(game_.Hash())) return false;
    if (Done()) return Accept(depth, parent, action);
    candidates_.push_back({Score(), order_++, parent, action, PlayerCell()});
    return false;
}

// A child at the goal: reached once a wait's ticks and a second of standing still cost
// no life. One that spent bombs waits a few ticks for a thriftier way.
bool BeamSearch::Accept(int depth, uint32_t parent, Action action) {
    int idled = 0;
    StepResult idle = StepResult::Goes;
    if (target_->ticks > 0) {
        game_.Save(held_);
        idle = Idle(target_->ticks, &idled);
    }
    if (idle == StepResult::Won) {
        found_.won = true;
        found_.wonOnKey = game_.WonOnKey();
        reached_ = Finish(depth, parent, action);
        reached_.path.insert(reached_.path.end(), idled, Action::Wait);
        reached_.idled = idled;
        return true;
    }
    if (idle == StepResult::Goes && Survives()) {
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
    if (target_->ticks > 0) game_.Restore(held_);
    candidates_.push_back({-1000000, order_++, parent, action, PlayerCell()});
    return false;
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
    for (size_t k = 0; k < candidates_.size(); ++k) {
        const Candidate& c = candidates_[k];
        game_.Restore(frontier_[c.parent]);
        (void)game_.Step(c.action);
        game_.Save(next_[k]);
        layer[k] = {c.parent, c.action};
    }
    layers_.push_back(std::move(layer));
    std::swap(frontier_, next_);
}

// Nothing reached: the thrifty way if one was put aside, else nothing.
Found BeamSearch::Best() {
    if (!thrifty_.ok) return found_;
    game_.Restore(thriftyState_);
    return thrifty_;
}

bool BeamSearch::Done() const {
    const Target& t = *target_;
    if (t.anyProgress) return game_.Remaining() < rootRemaining_;
    const WorldState& w = game_.World();
    if (t.kind == Target::Kind::Reach || t.kind == Target::Kind::Wait)
        return w.PlayerX == t.x && w.PlayerY == t.y;
    if (t.kind == Target::Kind::Crate) return w.CellAt(t.x, t.y) != BombCrate;
    return !TableOf(w, t.kind)->Used(t.slot);
}

int BeamSearch::Score() const {
    const Target& t = *target_;
    const WorldState& w = game_.World();
    int d = dist_[CellIndex(w.PlayerX, w.PlayerY)];
    if (d >= Unreachable) d = 10000;
    int score = d * 4;
    const ObjectTable* table = TableOf(w, t.kind);
    if (table && table->Used(t.slot) && t.kind != Target::Kind::Diamond) {
        // An enemy walks: stay near where it is now, too.
        const Slot& s = table->Slots[t.slot];
        score += (std::abs(s.X - w.PlayerX) + std::abs(s.Y - w.PlayerY)) / CellSize;
    }
    score += (rootBombs_ - game_.Bombs()) * setting_.bombCost;
    return score;
}

// True when standing still for the safe ticks costs no life; the playout is left as it was.
bool BeamSearch::Survives() {
    game_.Save(scratch_);
    bool ok = true;
    for (int i = 0; i < options_.safeTicks && ok; ++i) {
        const StepResult r = game_.Step(Action::Wait);
        ++states_;
        if (r == StepResult::LifeLost) ok = false;
        if (r == StepResult::Won) break;
    }
    game_.Restore(scratch_);
    return ok;
}

// Stands still for up to `ticks` ticks, stopping at a lost life or a won level: the
// outcome of the last tick played, and in *played how many were.
StepResult BeamSearch::Idle(int ticks, int* played) {
    StepResult r = StepResult::Goes;
    for (*played = 0; *played < ticks;) {
        r = game_.Step(Action::Wait);
        ++states_;
        ++*played;
        if (r != StepResult::Goes) break;
    }
    return r;
}

uint16_t BeamSearch::PlayerCell() const {
    return static_cast<uint16_t>(CellIndex(game_.World().PlayerX, game_.World().PlayerY));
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
