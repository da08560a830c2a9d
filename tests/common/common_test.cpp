// The shared containers and helpers, against the standard library's own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/flat_map.h"
#include "common/names.h"
#include "common/positions.h"
#include "common/powi.h"
#include "common/small_vec.h"

namespace quorvel::common {
namespace {

using Vec = SmallVec<int, 4>;

std::vector<int> items(const Vec& v) {
  return {v.begin(), v.end()};
}

std::vector<int> counting(int from, int to) {
  std::vector<int> out;
  for (int i = from; i < to; ++i) out.push_back(i);
  return out;
}

// Filled past its inline items and emptied by a move, a SmallVec holds what
// was put in; a moved-from one is empty and grows again like a new one.
TEST(SmallVec, HoldsWhatWasPutInThroughGrowthCopiesAndMoves) {
  for (const int count : {0, 3, 4, 5, 9, 20}) {
    SCOPED_TRACE(count);
    Vec v;
    for (int i = 0; i < count; ++i) v.push_back(i);
    EXPECT_EQ(items(v), counting(0, count));
    Vec copy = v;
    EXPECT_TRUE(copy == v);

    Vec moved(std::move(v));
    EXPECT_EQ(items(moved), counting(0, count));
    EXPECT_TRUE(v.empty());
    for (int i = 0; i < 9; ++i) v.push_back(100 + i);
    EXPECT_EQ(items(v), counting(100, 109));

    Vec assigned{7};
    assigned = std::move(moved);
    EXPECT_EQ(items(assigned), counting(0, count));
    EXPECT_TRUE(moved.empty());
    moved.resize(6, 5);
    EXPECT_EQ(items(moved), std::vector<int>(6, 5));
    EXPECT_TRUE(assigned == copy);
  }
}

// Keys in unsigned byte order, a prefix first, and of a repeated key the
// later value: as a std::map (whose strings compare bytes as unsigned) holds
// them, for maps sorted on the stack (up to 64 entries) and on the heap.
TEST(FlatMap, OrdersAsAStdMapKeepingTheLaterValue) {
  std::mt19937 rng(7);
  const std::array<std::string_view, 6> pieces = {"a", "ab", "\x7f", "\x80", "\xff", "abcdefgh"};
  for (const std::size_t size : {0, 1, 2, 63, 64, 65, 300}) {
    SCOPED_TRACE(size);
    std::vector<std::pair<std::string, int>> entries;
    std::map<std::string, int> expected;
    for (std::size_t i = 0; i < size; ++i) {
      std::string key;
      for (int n = static_cast<int>(rng() % 3); n >= 0; --n) key += pieces[rng() % pieces.size()];
      entries.emplace_back(key, static_cast<int>(i));
      expected[key] = static_cast<int>(i);
    }
    const FlatMap<int> map(entries);
    EXPECT_EQ(std::vector(map.begin(), map.end()),
              (std::vector<std::pair<std::string, int>>(expected.begin(), expected.end())));
    for (const auto& [key, value] : expected) EXPECT_EQ(map.at(key), value);
    EXPECT_EQ(map.find("absent"), map.end());
  }
  FlatMap<int> map{{"b", 1}};
  map.emplace("b", 2);  // kept
  map.emplace("a", 3);
  map["c"] += 4;
  EXPECT_EQ(std::vector(map.begin(), map.end()),
            (std::vector<std::pair<std::string, int>>{{"a", 3}, {"b", 1}, {"c", 4}}));
  EXPECT_THROW(map.at("d"), std::out_of_range);
}

TEST(Powi, ExactPowersAndReciprocals) {
  EXPECT_EQ(powi(3.0, 0u), 1.0);
  EXPECT_EQ(powi(3.0, 5u), 243.0);
  EXPECT_EQ(powi(-2.0, 7u), -128.0);
  EXPECT_EQ(powi(10.0, 22u), 1e22);
  EXPECT_EQ(powi(2.0, -3), 0.125);
  EXPECT_EQ(powi(10.0, -2), 1.0 / 100.0);
  EXPECT_EQ(powi(1.5, 2), 2.25);
}

TEST(Names, CodesAndPositions) {
  enum class Code { none, first, second, third };
  constexpr std::array<std::string_view, 3> kNames = {"x", "y", "z"};
  EXPECT_EQ(code_of(kNames, "x", Code::first, Code::none), Code::first);
  EXPECT_EQ(code_of(kNames, "z", Code::first, Code::none), Code::third);
  EXPECT_EQ(code_of(kNames, "zz", Code::first, Code::none), Code::none);

  const std::vector<std::size_t> positions = {0, 2, 1};
  EXPECT_NO_THROW(check_positions(positions, 3, "hand"));
  EXPECT_THROW(check_positions(positions, 2, "hand"), std::out_of_range);
}

}  // namespace
}  // namespace quorvel::common
