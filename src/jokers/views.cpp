/*
 * Turns one snapshot joker into a JokerView, which the rest of the jokers code works from. Plain
 * fields are copied. Ability numbers are read both from the joker itself and from its ability's
 * extra block. Hand-type and suit names are turned into engine values. The suit table passed in is
 * written to along the way, so every call on the same table shares its interned suits.
 */
#include <string_view>

#include "jokers/jokers.h"

namespace quorvel::jokers {

Ability read_ability(const snapshot::Joker& joker, hand::SuitTable& suits) {
  const json::Value& ab = joker.ab;
  Ability a;
  a.t_mult = joker.num("t_mult");
  a.t_chips = joker.num("t_chips");
  a.stone_tally = joker.num("stone_tally");
  a.steel_tally = joker.num("steel_tally");
  a.driver_tally = joker.num("driver_tally");
  a.caino_xmult = joker.num("caino_xmult");
  a.hands_played_at_create = joker.num("hands_played_at_create");

  const snapshot::AbilityExtra extra(ab);
  a.extra = extra.number();
  a.chip_mod = extra.number("chip_mod");
  a.hand_add = extra.number("hand_add");
  a.dollars = extra.number("dollars");
  a.chips = extra.number("chips");
  a.extra_mult = extra.number("mult");
  a.odds = extra.number("odds");
  a.xmult = extra.number("Xmult");
  a.s_mult = extra.number("s_mult");
  a.size = extra.number("size");
  a.min = extra.number("min");
  a.max = extra.number("max");
  a.d_remaining = extra.number("d_remaining");
  a.every = extra.number("every");

  // has_type is set for any non-empty type string, even one type_of does not know. In that case
  // type_mask keeps its default. A known type t gives a single bit: t = 3 makes the mask 8.
  if (const json::Value* type = ab.find("type");
      type != nullptr && type->kind() == json::Kind::string && !type->as_string().empty()) {
    a.has_type = true;
    hand::HandType t;
    if (hand::type_of(type->as_string(), t)) {
      a.type_mask = static_cast<std::uint16_t>(1u << static_cast<unsigned>(t));
    }
  }
  if (const json::Value* todo = ab.find("to_do_poker_hand");
      todo != nullptr && todo->kind() == json::Kind::string) {
    hand::HandType t;
    if (hand::type_of(todo->as_string(), t)) a.to_do_poker_hand = t;
  }
  // Only a string suit is interned, which adds to the caller's table; anything else gives kNoSuit.
  const json::Value* suit = extra.member("suit");
  a.suit = suit != nullptr && suit->kind() == json::Kind::string ? suits.intern(suit->as_string())
                                                                 : hand::kNoSuit;
  return a;
}

JokerView view(const snapshot::Joker& joker, hand::SuitTable& suits) {
  JokerView v;
  v.id = joker.id;
  v.key = key_of(joker.key);
  v.ed = hand::edition_of(joker.ed);
  v.debuff = joker.debuff;
  v.hidden = joker.hidden;
  v.rarity = joker.rarity;
  v.ab = read_ability(joker, suits);
  // extra.chips as read above (snapshot::AbilityExtra), 0 when it has no value.
  v.initial = JState{joker.num("mult", 0.0), joker.num("x_mult", 1.0), v.ab.chips.value_or(0.0)};
  return v;
}

}  // namespace quorvel::jokers
