/*
 * Checks the order helpers of the search stages against a local recursive reference. permutations
 * builds every order at once, and PermutationWalk must give the same recursive swap sequence one
 * order at a time, so a long prefix can be read without building the rest. card_order_cap bounds
 * how many card orders are tried. order_free flags jokers from their views, and joker_orders uses
 * those flags to drop permutations that differ only in how order-free jokers are arranged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "search/stages.h"

namespace quorvel::search {
namespace {

TEST(Permutations, RecursiveSwapOrder) {
  // With no elements there is still one empty order, not an empty list.
  EXPECT_EQ(permutations(0), (std::vector<Positions>{{}}));
  EXPECT_EQ(permutations(1), (std::vector<Positions>{{0}}));
  EXPECT_EQ(
      permutations(3),
      (std::vector<Positions>{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}}));
  // The swap order is not the lexicographic one from the fourth element on.
  const std::vector<Positions> four = permutations(4);
  ASSERT_EQ(four.size(), 24u);
  // The swap order starts its fourth block of six by swapping positions 0 and 3 of the identity,
  // giving {3,1,2,0}; the lexicographic order has {3,0,1,2} at index 18 instead.
  EXPECT_EQ(four[18], (Positions{3, 1, 2, 0}));
  EXPECT_EQ(four[23], (Positions{3, 0, 1, 2}));
  EXPECT_EQ(std::set<Positions>(four.begin(), four.end()).size(), 24u);
}

// The recursive swap step itself, as a reference: the first `limit` orders.
std::vector<Positions> recursive_orders(std::size_t n, std::size_t limit) {
  std::vector<Positions> out;
  Positions current(n);
  for (std::size_t i = 0; i < n; ++i) current[i] = i;
  // Swap an element into place at depth, recurse, then swap it back, so every sibling branch
  // starts from the same arrangement; without the undo the sequence would differ from the one
  // permutations(3) is checked against.
  auto walk = [&](auto& self, std::size_t depth) -> void {
    if (depth == n) {
      if (out.size() < limit) out.push_back(current);
      return;
    }
    // Testing the limit here prunes the remaining branches, so n = 300 with limit 50 ends after 50
    // leaves instead of visiting 300! of them.
    for (std::size_t i = depth; i < n && out.size() < limit; ++i) {
      std::swap(current[depth], current[i]);
      self(self, depth + 1);
      std::swap(current[depth], current[i]);
    }
  };
  walk(walk, 0);
  return out;
}

std::vector<Positions> walked(std::size_t n, std::size_t limit) {
  std::vector<Positions> out;
  PermutationWalk walk(n);
  // The do-while records the starting identity before the first next(), so n = 0 still yields its
  // one empty order.
  do {
    out.push_back(walk.order());
  } while (out.size() < limit && walk.next());
  return out;
}

TEST(Permutations, TheWalkGivesTheRecursiveSequenceOneAtATime) {
  // The largest size_t acts as no limit at all.
  constexpr std::size_t kAll = static_cast<std::size_t>(-1);
  for (std::size_t n = 0; n <= 7; ++n) {
    SCOPED_TRACE(n);
    const std::vector<Positions> expected = recursive_orders(n, kAll);
    EXPECT_EQ(walked(n, kAll), expected);
    EXPECT_EQ(permutations(n), expected);
  }
  // Many cards: the same prefix, without building the rest.
  EXPECT_EQ(walked(12, 5000), recursive_orders(12, 5000));
  EXPECT_EQ(walked(300, 50), recursive_orders(300, 50));
  // After the last order the walk stays ended.
  PermutationWalk two(2);
  EXPECT_TRUE(two.next());
  EXPECT_EQ(two.order(), (Positions{1, 0}));
  // next() reports false once the orders run out and keeps reporting false; with zero elements the
  // identity is the only order, so next() fails at once.
  EXPECT_FALSE(two.next());
  EXPECT_FALSE(two.next());
  PermutationWalk none(0);
  EXPECT_FALSE(none.next());
  EXPECT_FALSE(none.next());
}

// The documented bound: at most the first 8! orders, at most 2^19 cards
// placed in all, and as many orders as both allow; the identity is always
// tried.
TEST(Permutations, CardOrderCap) {
  constexpr std::size_t kOrders = 40320;
  constexpr std::size_t kPlacements = 524288;
  for (std::size_t cards = 6; cards <= 3000; ++cards) {
    // Together the asserts fix the cap at the largest count that keeps both bounds, and never
    // below 1.
    const std::size_t cap = card_order_cap(cards);
    ASSERT_GE(cap, 1u) << cards;
    ASSERT_LE(cap, kOrders) << cards;
    ASSERT_LE(cap * cards, kPlacements) << cards;
    // One more order would break a bound.
    ASSERT_TRUE(cap == kOrders || (cap + 1) * cards > kPlacements) << cards;
  }
  // The edges: 13 cards still get every one of the 8! orders, 14 do not.
  EXPECT_EQ(card_order_cap(13), 40320u);
  // 524288 / 14 = 37449 (rounded down), below 8! = 40320, while 524288 / 13 = 40329 leaves 13
  // cards at the full 40320.
  EXPECT_EQ(card_order_cap(14), 37449u);
  // Past 2^19 cards the quotient falls to 0, yet the cap stays 1 because the identity is always
  // tried.
  EXPECT_EQ(card_order_cap(kPlacements), 1u);
  EXPECT_EQ(card_order_cap(kPlacements + 1), 1u);
  EXPECT_EQ(card_order_cap(std::size_t{1} << 40), 1u);
}

// Defaults give a common, active, visible joker with no edition.
snapshot::Joker joker(std::optional<std::string> key, std::optional<std::string> ed = {},
                      std::int32_t rarity = 1, bool debuff = false, bool hidden = false) {
  snapshot::Joker j;
  j.key = std::move(key);
  j.ed = std::move(ed);
  j.rarity = rarity;
  j.debuff = debuff;
  j.hidden = hidden;
  return j;
}

// The value under "t_chips" varies between cases, so the table can check how each number type and
// sign is read.
snapshot::Joker with_t_chips(json::Value value) {
  json::Object ab;
  ab.emplace("t_chips", std::move(value));
  // Built in place: a move assignment of the ability object trips GCC's
  // maybe-uninitialized analysis.
  return snapshot::Joker{.id = 0,
                         .key = "j_sly",
                         .ed = std::nullopt,
                         .debuff = false,
                         .hidden = false,
                         .sell = 0.0,
                         .rarity = 1,
                         .ab = json::Value(std::move(ab))};
}

TEST(OrderFree, Table) {
  struct Case {
    const char* name;
    std::vector<snapshot::Joker> jokers;
    std::vector<bool> expected;
  };
  // Read from the cases: any copy joker clears every flag, baseball clears uncommon ones, holo and
  // polychrome editions clear a flag while foil and negative keep it, and a debuffed or hidden
  // joker is flagged even when its active form is not.
  const std::vector<Case> cases = {
      {"listed keys and plain jokers",
       {joker("j_egg"), joker("j_joker"), joker("j_delayed_grat")},
       {true, false, true}},
      {"no key or an unknown key", {joker(std::nullopt), joker("j_unheard_of")}, {false, false}},
      {"a copy joker anywhere, even debuffed",
       {joker("j_egg"), joker("j_blueprint", {}, 3, true), joker("j_stone")},
       {false, false, false}},
      {"brainstorm counts as a copy", {joker("j_brainstorm"), joker("j_egg")}, {false, false}},
      {"baseball makes uncommon jokers order-sensitive",
       {joker("j_baseball", {}, 3), joker("j_egg", {}, 2), joker("j_stone", {}, 1),
        joker("j_juggler", {}, 2, true)},
       {false, false, true, false}},
      {"rarity 2 without baseball", {joker("j_egg", {}, 2)}, {true}},
      {"editions",
       {joker("j_egg", "e_holo"), joker("j_egg", "e_polychrome"), joker("j_egg", "e_foil"),
        joker("j_egg", "e_negative"), joker("j_egg", "e_shiny"), joker("j_joker", "e_foil")},
       {false, false, true, true, false, false}},
      {"debuffed or hidden acts nowhere",
       {joker("j_joker", {}, 1, true), joker("j_joker", {}, 1, false, true),
        joker("j_joker", "e_holo", 1, true)},
       {true, true, false}},
      {"chips of a scaling joker",
       {with_t_chips(json::Value(std::int64_t{50})), with_t_chips(json::Value(0.5)),
        with_t_chips(json::Value(std::uint64_t{7})), with_t_chips(json::Value(0.0)),
        with_t_chips(json::Value(-3.0)), with_t_chips(json::Value("50"))},
       {true, true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    hand::SuitTable suits;
    std::vector<jokers::JokerView> views;
    // One SuitTable per case is shared by all of that case's views.
    for (const snapshot::Joker& j : c.jokers) views.push_back(jokers::view(j, suits));
    EXPECT_EQ(order_free(views), c.expected) << c.name;
  }
}

TEST(JokerOrders, OrderFreeJokersRiseInEveryKeptOrder) {
  const std::vector<Positions> perms = permutations(3);
  // Only orders in which the order-free positions 0 and 2 keep rising survive, and in their
  // original sequence; {1,2,0}, {2,1,0} and {2,0,1} put 2 before 0 and are dropped.
  EXPECT_EQ(joker_orders(perms, {true, false, true}),
            (std::vector<Positions>{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}}));
  EXPECT_EQ(joker_orders(perms, {false, false, false}), perms);
  EXPECT_EQ(joker_orders(perms, {true, true, true}), (std::vector<Positions>{{0, 1, 2}}));
  EXPECT_EQ(joker_orders(permutations(2), {true, true}), (std::vector<Positions>{{0, 1}}));
}

TEST(JokerOrders, CountIsNFactorialOverFFactorial) {
  const std::vector<Positions> six = permutations(6);
  // n!/f! with the identity first, for f order-free jokers among six.
  const std::size_t expected[] = {720, 720, 360, 120, 30, 6, 1};
  for (std::size_t f = 0; f <= 6; ++f) {
    std::vector<bool> flags(6, false);
    for (std::size_t i = 0; i < f; ++i) flags[5 - i] = true;
    const std::vector<Positions> kept = joker_orders(six, flags);
    EXPECT_EQ(kept.size(), expected[f]) << f;
    EXPECT_EQ(kept.front(), (Positions{0, 1, 2, 3, 4, 5}));
  }
}

}  // namespace
}  // namespace quorvel::search
