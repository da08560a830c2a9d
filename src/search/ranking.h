// The ranking of the retained plays: its keys and comparator, the head of it
// that stage 1 keeps, the leading plays after stage 2, and the better-than
// test of stages 2 and 3. Private to src/search (and its tests).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/positions.h"
#include "score/score.h"
#include "search/search.h"
#include "snapshot/snapshot.h"

namespace quorvel::search {

using common::Positions;

// One retained play. The three numbers only rank and compare candidates; a
// report's figures come from rescoring `cards` under `order`.
struct Candidate {
  Positions cards;  // hand positions, in play order
  Positions order;  // joker positions, in the order to score with
  double expected = 0.0;
  double floor = 0.0;
  double money = 0.0;
};

// Candidates examined by hill climbing and by the card-order stage: the only
// ones read after stage 2.
inline constexpr std::size_t kLeading = 32;

// A key brought to twelve significant digits (NaN becomes -inf).
double round12(double x);
// A play's ranking keys under the objective: expected score then floor, or
// money, expected score and floor, each brought to twelve significant digits
// and mapped so that the IEEE total order compares as integers.
using RankKeys = std::array<std::int64_t, 3>;
RankKeys rank_keys(snapshot::Objective objective, double expected, double floor, double money);
// A play's place in the ranking: its keys, then the order it came in, which
// breaks ties as a stable sort does.
struct RankPlace {
  RankKeys keys;
  std::uint64_t seq;
};
// The ranking comparator: whether `a` ranks before `b` (every key
// descending, then the one that came first).
bool top_first(const RankPlace& a, const RankPlace& b);

// Where the search has no scoring of its own to test before, it consults the
// cancel test once every this many steps.
inline constexpr std::size_t kStepsPerTest = 256;

// Counts steps of bookkeeping that grows with the plays kept and consults
// the cancel test at every `Period`-th, so that the work between two tests
// stays bounded. A period of 0 would never test: it does not compile.
template <std::size_t Period>
class CancelEvery {
  static_assert(Period > 0, "a period of 0 never consults the cancel test");

 public:
  explicit CancelEvery(const Cancel& cancel) : cancel_(cancel) {}
  // One step; true when it reaches a test that answers true.
  bool step() {
    if (--room_ != 0) return false;
    room_ = Period;
    return cancel_();
  }

 private:
  const Cancel& cancel_;
  std::size_t room_ = Period;
};
// The search's bookkeeping steps.
using Steps = CancelEvery<kStepsPerTest>;

// The first `limit` items of a stream in rank order: a heap with the last
// kept item on top, its storage taken at once, so that an item added costs
// at most a walk down the heap.
template <class Item>
class Head {
 public:
  struct Slot {
    RankPlace place;
    Item item;
  };
  explicit Head(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {
    // A growing vector would copy and free the whole heap between two adds.
    slots_.reserve(limit_);
  }
  // Whether an item at `place`, arriving after every held one, would be held.
  bool admits(const RankPlace& place) const {
    return slots_.size() < limit_ || search::top_first(place, slots_.front().place);
  }
  // Holds an item that admits() lets in, dropping the last one held when full.
  void add(const RankPlace& place, const Item& item) {
    if (slots_.size() == limit_) {
      std::pop_heap(slots_.begin(), slots_.end(), slot_first);
      slots_.pop_back();
    }
    slots_.push_back({place, item});
    std::push_heap(slots_.begin(), slots_.end(), slot_first);
  }
  // Puts the held items in rank order, a step each; false when a test
  // answered true. Each pop moves the last item left to the end of its range.
  bool sort(Steps& steps) {
    for (auto end = slots_.end(); end != slots_.begin(); --end) {
      if (steps.step()) return false;
      std::pop_heap(slots_.begin(), end, slot_first);
    }
    return true;
  }
  // The held items: in rank order after sort().
  const std::vector<Slot>& slots() const { return slots_; }
  // Gives the storage back at once, holding nothing.
  void release() { std::vector<Slot>().swap(slots_); }

 private:
  // top_first on held items (a closure, which the heap functions inline);
  // under it, the heap has the last on top.
  static constexpr auto slot_first = [](const Slot& a, const Slot& b) {
    return search::top_first(a.place, b.place);
  };

  std::size_t limit_;
  std::vector<Slot> slots_;
};

// Offers items 0..count-1, item i ranked by `keys_of(i)` and arriving i-th,
// to `head`, then sorts it: a step per item offered and per item put in
// order. False when a test answered true.
template <class KeysOf>
bool rank_into(std::size_t count, const KeysOf& keys_of, Head<std::size_t>& head, Steps& steps) {
  for (std::size_t i = 0; i < count; ++i) {
    if (steps.step()) return false;
    const RankPlace place{keys_of(i), i};
    if (head.admits(place)) head.add(place, i);
  }
  return head.sort(steps);
}

// The head of stage 1's ranking: the first `limit` plays of the ranking of
// all plays offered, ties included, each held in 80 bytes.
class RankingHead {
 public:
  RankingHead(snapshot::Objective objective, std::size_t limit);
  // A retained play: its cards (ascending hand positions) and its values.
  void offer(std::span<const std::size_t> cards, double expected, double floor, double money);
  // How many plays were offered in all.
  std::size_t offered() const { return offered_; }
  // Hands over the head, ranked, each play with `joker_order`, into `out`.
  // `cancel` is consulted at every kStepsPerTest-th step (a play put in rank
  // order, or one copied out); false when it answered true.
  bool take(const Positions& joker_order, const Cancel& cancel, std::vector<Candidate>& out);

 private:
  // A held play, packed.
  struct Packed {
    double expected, floor, money;
    std::array<std::uint32_t, 5> cards;
    std::uint8_t count;  // more than five: cards[0] indexes long_cards_
  };

  snapshot::Objective objective_;
  std::size_t offered_ = 0;
  Head<Packed> plays_;
  // Selections of more than five cards (only forced cards make one, and
  // then it is the only selection).
  std::vector<Positions> long_cards_;
};

// After stage 2: leaves in `candidates` only its first kLeading in rank
// order, as a stable sort would put them, consulting `cancel` at every
// kStepsPerTest-th step (a candidate offered, or one put in order); false
// when it answered true (the candidates are then as they were).
bool keep_leading(snapshot::Objective objective, const Cancel& cancel,
                  std::vector<Candidate>& candidates);

// Whether `next` (expected score, expected money) beats `held`, ties within a
// relative 1e-9 keeping the held value.
bool better(snapshot::Objective objective, score::Outcome next, score::Outcome held);

}  // namespace quorvel::search
