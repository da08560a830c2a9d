// Joker orders that make the same scoring run, so that one scoring serves
// them all: orders with equal run keys.
//
// Why two orders with equal run keys give the same run, bit for bit, for
// every play that is not voided, while no copy joker, "j_baseball" or
// "j_dna" is present. Each step names what holds it: a compile-time check,
// the SharedRuns tests (tests/search/shared_test.cpp) or a planted fault of
// scripts/mutants.txt that they catch.
//
// 1. A run's inputs are the prepared snapshot, the play, the order's Lineup,
//    the chance mode and the "j_space" level-ups (the static_assert below
//    pins score::run's type; score_expected's Lineup form passes it the
//    expected mode and level-ups from Lineup::space()). Prepared's and
//    Play's constructors take no joker order (score/context.h), and
//    exhaustive() hands every order of a candidate the same two. The score
//    module keeps no state from run to run: the test
//    EveryOrderOfAClassScoresAsItsFirstOrder scores every order in turn on
//    one Prepared and compares bits. So two orders differ to a run only in
//    their Lineups, read through its accessors (its data is private): the
//    four walks, the main steps, the resolved list and two counts.
// 2. Without copies every position resolves to its own joker or to nothing
//    (debuffed or face down), so the list holds the same jokers in every
//    order, and a walk's step (row, fold column) follows from its joker alone
//    (Lineup's constructor takes both from prep.rows; each joker matches at
//    most one row per phase, checked at compile time by rows_by_key). That a
//    copy, "j_baseball" or "j_dna" keeps orders apart is derived from their
//    declarations: CopiesBaseballAndDnaKeepEveryOrderApart; faults
//    apart.read_order, apart.change_others, declares.copy, declares.baseball,
//    declares.dna.
// 3. A walk's rows run in its order. A row reads its own joker (ability and
//    state), the card at hand, the play, the snapshot and the running values,
//    and changes the running values and no more than its jokers::Does says;
//    a row that reads the order or changes another joker keeps every order
//    apart (step 2). The copy rule is checked against the declarations at
//    compile time (phase::copy_rule_holds); a wrong declaration is caught by
//    the SharedRuns tests (fault declares.vampire). So
//    equal walks make the same row calls in the same order on the same joker
//    states and cards, drawing the same chances; the key holds each walk's
//    jokers in order (EveryWayAJokerActsAtItsPlaceKeepsItsOrdersApart, fault
//    run_key.walk_joker).
// 4. Where main_acts is false the main phase changes nothing at that
//    position: its joker has no main effect that can act there and its
//    edition does none (EveryWayAJokerActsAtItsPlaceKeepsItsOrdersApart, one
//    witness for each way a joker acts at its place; faults main_may_act.*,
//    main_acts.*). Where it is true the key holds the joker standing there,
//    which gives its edition, its rarity and, without copies, the effect
//    that acts, with its state as the equal walks left it (fault
//    run_key.main_joker).
// 5. What reads the resolved list reads it as order-free sums and counts:
//    the held cards' extra triggers, the "j_space" count and the trigger
//    bound (EveryOrderOfAClassScoresAsItsFirstOrder). Two rules read its
//    order: the "j_baseball" bonus keeps every order apart (step 2), and
//    the money of a voided play sums the "j_matador" amounts in list order,
//    which may round otherwise: exhaustive() never shares a voided play (no
//    test can show that condition today, as every "j_matador" also acts in
//    the main phase and so stands in the key).
// So equal keys give the same operations on the same values in the same
// order: the same bits. The search option check_shared_runs scores every
// shared order by itself as well and ends the process on any different bit
// (TheCrossCheckEndsTheProcessOnAnyDifferentBit); the signature test and the
// search fuzz target set it.
//
// Letting copies share would need the key to hold each walk's length and
// rows, each position's acting joker and the list's counts as well.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <type_traits>

#include "search/stages.h"

namespace quorvel::search {

// Step 1 of the argument above: a run takes nothing that carries a joker
// order but its Lineup. A change of its inputs stops the build here, so that
// the argument is read again.
static_assert(
    std::is_same_v<decltype(&score::run),
                   score::Outcome (*)(const score::Prepared&, const score::Play&,
                                      const score::Lineup&, score::Chance&, std::uint32_t)>);

namespace {

using jokers::Does;

// What keeps every order apart: a rule that reads the joker order, or one
// that changes another joker's state, which main_acts cannot see as it reads
// a joker's own rows only ("j_dna" grows every hologram's x_mult). The
// "j_baseball" bonus reads the list at every uncommon joker, a place
// main_acts does not look at. A copy takes its neighbour's effect, so what
// acts at its place depends on the order.
bool keeps_orders_apart(const score::Prepared& prep) {
  return std::any_of(prep.rows.begin(), prep.rows.end(), [](const score::JokerRows& rows) {
    return jokers::any(rows.does, Does::read_order | Does::change_others);
  });
}

// Whether the main phase may change anything at this position: the step's
// edition, or the acting joker's own effect.
bool main_acts(const score::Prepared& prep, const score::MainStep& step) {
  if (score::ScoreCtx::edition_acts(step.ed)) return true;
  return step.acting != jokers::Resolved::kNothing && prep.rows[step.acting].main_acts;
}

using RunKey = std::vector<std::uint32_t>;

void add_walk(RunKey& key, std::span<const score::Step> walk) {
  for (const score::Step& s : walk) key.push_back(s.index);
}

RunKey run_key(const score::Prepared& prep, const score::Lineup& lineup) {
  RunKey key;
  add_walk(key, lineup.before());
  add_walk(key, lineup.card_reps());
  add_walk(key, lineup.per_card());
  add_walk(key, lineup.held_card());
  for (const score::MainStep& step : lineup.main()) {
    if (main_acts(prep, step)) key.push_back(step.real);
  }
  return key;
}

}  // namespace

OrderClasses order_classes(const score::Prepared& prep, std::span<const score::Lineup> lineups) {
  OrderClasses out;
  out.of.reserve(lineups.size());
  if (keeps_orders_apart(prep)) {
    for (std::size_t o = 0; o < lineups.size(); ++o)
      out.of.push_back(static_cast<std::uint32_t>(o));
    out.count = lineups.size();
    return out;
  }
  std::map<RunKey, std::uint32_t> seen;
  for (const score::Lineup& lineup : lineups) {
    const auto [it, added] =
        seen.emplace(run_key(prep, lineup), static_cast<std::uint32_t>(seen.size()));
    out.of.push_back(it->second);
  }
  out.count = seen.size();
  return out;
}

void verify_shared(const score::Prepared& prep, const score::Play& play,
                   const score::Lineup& lineup, score::Outcome shared) {
  const score::Outcome own = score::score_expected(prep, play, lineup);
  if (std::bit_cast<std::uint64_t>(own.score) == std::bit_cast<std::uint64_t>(shared.score) &&
      std::bit_cast<std::uint64_t>(own.money) == std::bit_cast<std::uint64_t>(shared.money))
    return;
  std::fprintf(stderr, "shared run differs: %a %a scored alone, %a %a shared\n", own.score,
               own.money, shared.score, shared.money);
  std::abort();
}

}  // namespace quorvel::search
