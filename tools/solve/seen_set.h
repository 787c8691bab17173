// SeenSet: the hashes of the states a search has met, in one flat open-addressed table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace delvaro::solve {

class SeenSet {
public:
    SeenSet() { slots_.assign(1 << 12, 0); }

    // Forgets every hash; the table keeps its size.
    void clear() {
        if (count_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), 0);
        count_ = 0;
    }
    size_t size() const { return count_; }

    // True when the hash was new (and is now in the set).
    bool insert(uint64_t hash) {
        if (hash == 0) hash = 1;  // 0 marks a free slot
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        for (size_t i = Spread(hash) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == hash) return false;
            if (slots_[i] == 0) {
                slots_[i] = hash;
                ++count_;
                return true;
            }
        }
    }

private:
    static size_t Spread(uint64_t h) { return static_cast<size_t>(h ^ (h >> 29)); }
    void Grow() {
        std::vector<uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (uint64_t h : old) {
            if (h == 0) continue;
            size_t i = Spread(h) & mask;
            while (slots_[i] != 0) i = (i + 1) & mask;
            slots_[i] = h;
        }
    }
    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};

}  // namespace delvaro::solve
