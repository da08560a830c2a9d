// The reader on its own: one value read in full (read_value) or skipped
// (skip_value), then only whitespace. The two differ where skipping checks
// syntax only: UTF-8, surrogate escapes and number range are not checked;
// every syntax error gives the same message and position either way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "support/strings.h"
#include "support/text.h"

namespace quorvel::json {
namespace {

using namespace std::literals;

// One row of the table: an input and the exact outcome text expected from each path, with "OK"
// meaning no ReadError was thrown.
struct Case {
  std::string_view input;
  std::string_view read;  // outcome of read_value + finish
  std::string_view skip;  // outcome of skip_value + finish
};

constexpr Case kCases[] = {
    {""sv, "EOF while parsing a value at line 1 column 0"sv,
     "EOF while parsing a value at line 1 column 0"sv},
    {" "sv, "EOF while parsing a value at line 1 column 1"sv,
     "EOF while parsing a value at line 1 column 1"sv},
    {"x"sv, "expected value at line 1 column 1"sv, "expected value at line 1 column 1"sv},
    {"null"sv, "OK"sv, "OK"sv},
    {"nul"sv, "EOF while parsing a value at line 1 column 3"sv,
     "EOF while parsing a value at line 1 column 3"sv},
    {"nulx"sv, "expected ident at line 1 column 4"sv, "expected ident at line 1 column 4"sv},
    {"true"sv, "OK"sv, "OK"sv},
    {"tru"sv, "EOF while parsing a value at line 1 column 3"sv,
     "EOF while parsing a value at line 1 column 3"sv},
    {"trux"sv, "expected ident at line 1 column 4"sv, "expected ident at line 1 column 4"sv},
    {"false"sv, "OK"sv, "OK"sv},
    {"fals"sv, "EOF while parsing a value at line 1 column 4"sv,
     "EOF while parsing a value at line 1 column 4"sv},
    {"0"sv, "OK"sv, "OK"sv},
    {"-0"sv, "OK"sv, "OK"sv},
    {"01"sv, "invalid number at line 1 column 2"sv, "invalid number at line 1 column 2"sv},
    {"-01"sv, "invalid number at line 1 column 3"sv, "invalid number at line 1 column 3"sv},
    {"-"sv, "EOF while parsing a value at line 1 column 1"sv,
     "EOF while parsing a value at line 1 column 1"sv},
    {"-x"sv, "invalid number at line 1 column 2"sv, "invalid number at line 1 column 2"sv},
    {"1."sv, "EOF while parsing a value at line 1 column 2"sv,
     "EOF while parsing a value at line 1 column 2"sv},
    {"1.x"sv, "invalid number at line 1 column 3"sv, "invalid number at line 1 column 3"sv},
    {"1e"sv, "EOF while parsing a value at line 1 column 2"sv,
     "EOF while parsing a value at line 1 column 2"sv},
    {"1e+"sv, "EOF while parsing a value at line 1 column 3"sv,
     "EOF while parsing a value at line 1 column 3"sv},
    {"1ex"sv, "invalid number at line 1 column 3"sv, "invalid number at line 1 column 3"sv},
    {"1e+x"sv, "invalid number at line 1 column 4"sv, "invalid number at line 1 column 4"sv},
    {"1.5e3"sv, "OK"sv, "OK"sv},
    {"1e400"sv, "number out of range at line 1 column 5"sv, "OK"sv},
    {"-1e400"sv, "number out of range at line 1 column 6"sv, "OK"sv},
    {"[1e400]"sv, "number out of range at line 1 column 6"sv, "OK"sv},
    {"1e-400"sv, "OK"sv, "OK"sv},
    {"1e99999999999"sv, "number out of range at line 1 column 12"sv, "OK"sv},
    {"1e-99999999999"sv, "OK"sv, "OK"sv},
    {"0e99999999999"sv, "OK"sv, "OK"sv},
    {"18446744073709551616"sv, "OK"sv, "OK"sv},
    {"-9223372036854775809"sv, "OK"sv, "OK"sv},
    {"\"abc"sv, "EOF while parsing a string at line 1 column 4"sv,
     "EOF while parsing a string at line 1 column 4"sv},
    {"\"\\"sv, "EOF while parsing a string at line 1 column 2"sv,
     "EOF while parsing a string at line 1 column 2"sv},
    {"\"\\x\""sv, "invalid escape at line 1 column 3"sv, "invalid escape at line 1 column 3"sv},
    {"\"\\u12\""sv, "EOF while parsing a string at line 1 column 6"sv,
     "EOF while parsing a string at line 1 column 6"sv},
    {"\"\\u12x4\""sv, "invalid escape at line 1 column 7"sv, "invalid escape at line 1 column 7"sv},
    {"\"\\u00e9\""sv, "OK"sv, "OK"sv},
    {"\"\\ud800\""sv, "unexpected end of hex escape at line 1 column 8"sv, "OK"sv},
    {"\"\\ud800\\ud800\""sv, "lone leading surrogate in hex escape at line 1 column 13"sv, "OK"sv},
    {"\"\\udfff\""sv, "lone leading surrogate in hex escape at line 1 column 7"sv, "OK"sv},
    {"\"\\ud800\\\""sv, "unexpected end of hex escape at line 1 column 9"sv,
     "EOF while parsing a string at line 1 column 9"sv},
    {"\"\\ud800"sv, "EOF while parsing a string at line 1 column 7"sv,
     "EOF while parsing a string at line 1 column 7"sv},
    {"\"\\ud800\\u"sv, "EOF while parsing a string at line 1 column 9"sv,
     "EOF while parsing a string at line 1 column 9"sv},
    {"["sv, "EOF while parsing a list at line 1 column 1"sv,
     "EOF while parsing a list at line 1 column 1"sv},
    {"[1"sv, "EOF while parsing a list at line 1 column 2"sv,
     "EOF while parsing a list at line 1 column 2"sv},
    {"[1,"sv, "EOF while parsing a value at line 1 column 3"sv,
     "EOF while parsing a value at line 1 column 3"sv},
    {"[1,]"sv, "trailing comma at line 1 column 4"sv, "trailing comma at line 1 column 4"sv},
    {"[,1]"sv, "expected value at line 1 column 2"sv, "expected value at line 1 column 2"sv},
    {"[1 2]"sv, "expected `,` or `]` at line 1 column 4"sv,
     "expected `,` or `]` at line 1 column 4"sv},
    {"[1:2]"sv, "expected `,` or `]` at line 1 column 3"sv,
     "expected `,` or `]` at line 1 column 3"sv},
    {"]"sv, "expected value at line 1 column 1"sv, "expected value at line 1 column 1"sv},
    {"[]]"sv, "trailing characters at line 1 column 3"sv,
     "trailing characters at line 1 column 3"sv},
    {"[] x"sv, "trailing characters at line 1 column 4"sv,
     "trailing characters at line 1 column 4"sv},
    {"[]\n\n  x"sv, "trailing characters at line 3 column 3"sv,
     "trailing characters at line 3 column 3"sv},
    {"{"sv, "EOF while parsing an object at line 1 column 1"sv,
     "EOF while parsing an object at line 1 column 1"sv},
    {"{\"a\""sv, "EOF while parsing an object at line 1 column 4"sv,
     "EOF while parsing an object at line 1 column 4"sv},
    {"{\"a\":"sv, "EOF while parsing a value at line 1 column 5"sv,
     "EOF while parsing a value at line 1 column 5"sv},
    {"{\"a\":1"sv, "EOF while parsing an object at line 1 column 6"sv,
     "EOF while parsing an object at line 1 column 6"sv},
    {"{\"a\":1,"sv, "EOF while parsing a value at line 1 column 7"sv,
     "EOF while parsing a value at line 1 column 7"sv},
    {"{\"a\":1,}"sv, "trailing comma at line 1 column 8"sv, "trailing comma at line 1 column 8"sv},
    {"{,}"sv, "key must be a string at line 1 column 2"sv,
     "key must be a string at line 1 column 2"sv},
    {"{1:2}"sv, "key must be a string at line 1 column 2"sv,
     "key must be a string at line 1 column 2"sv},
    {"{\"a\" 1}"sv, "expected `:` at line 1 column 6"sv, "expected `:` at line 1 column 6"sv},
    {"{\"a\":1 \"b\":2}"sv, "expected `,` or `}` at line 1 column 8"sv,
     "expected `,` or `}` at line 1 column 8"sv},
    {"{\"a\":1}}"sv, "trailing characters at line 1 column 8"sv,
     "trailing characters at line 1 column 8"sv},
    {"{\"a\":1,\"a\":2}"sv, "OK"sv, "OK"sv},
    {"}"sv, "expected value at line 1 column 1"sv, "expected value at line 1 column 1"sv},
    {"[{\"a\":[{\"b\":[1,2,{\"c\":\"\\u0041\"}]}]}]"sv, "OK"sv, "OK"sv},
    {"\xef\xbb\xbf[]"sv, "expected value at line 1 column 1"sv,
     "expected value at line 1 column 1"sv},
    {"\x0c[]"sv, "expected value at line 1 column 1"sv, "expected value at line 1 column 1"sv},
    {"[\x0c]"sv, "expected value at line 1 column 2"sv, "expected value at line 1 column 2"sv},
    {"[1]\x00"sv, "trailing characters at line 1 column 4"sv,
     "trailing characters at line 1 column 4"sv},
};

// Runs one reader over the input, either reading or skipping a single value, then calls finish so
// that anything but whitespace after it is an error. A ReadError becomes its text, with line and
// column worked out from the input, and a clean run gives "OK". Any other exception is not caught
// here and fails the test.
std::string outcome(std::string_view input, bool skip) {
  try {
    Reader r(input);
    if (skip) {
      r.skip_value();
    } else {
      r.read_value();
    }
    r.finish();
  } catch (const ReadError& e) {
    return e.text(input);
  }
  return "OK";
}

// Each row is checked on both paths, and the input is streamed into any failure so the failing row
// can be found.
TEST(Reader, ReadAndSkipTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(outcome(c.input, false), c.read) << "read: " << c.input;
    EXPECT_EQ(outcome(c.input, true), c.skip) << "skip: " << c.input;
  }
}

// The word-at-a-time scans of strings (sixteen bytes for quotes, backslashes
// and control characters, eight for UTF-8) against a byte-at-a-time rule:
// each byte or sequence below at every offset 0-31 of strings of every
// length up to 48, so that it falls in every lane of a word, in the last
// partial word and past the last whole one; in keys and in values; read and
// skipped; after nothing, after a valid two-byte character and after an
// escape (the scans that follow differ). The rule is in support/strings.h.
TEST(Reader, EveryStringByteAtEveryOffsetAsByteByByte) {
  // Each entry is placed whole into a string body of 'a' fill. A multi-byte entry tests whether a
  // sequence split across two words of a scan is judged as one unit.
  std::vector<std::string> kinds = {
      // Valid: the least and the most of each length, either side of the surrogates.
      "\x7f", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80",
      "\xef\xbf\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf",
      // Bytes that begin no sequence, stray continuations.
      "\x80", "\xbf", "\xc0", "\xc1", "\xf5", "\xf8", "\xfe", "\xff", "\xc2\x80\x80",
      // Overlong forms, surrogates, values above U+10FFFF.
      "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xe0\x9f\xbf", "\xf0\x80\x80\x80",
      "\xf0\x8f\xbf\xbf", "\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80", "\xf7\xbf\xbf\xbf",
      // Truncated sequences, and continuations that are none.
      "\xc2", "\xe2\x82", "\xf0\x9f\x98", "\xe2\x28\xa1", "\xf0\x9f\x28\x80", "\xe2\x82\x7f",
      // Quote and backslash.
      "\"", "\\"};
  // Adds every control byte 0x00 to 0x1F as its own one-byte kind, so each one meets every lane as
  // well.
  for (int c = 0; c < 0x20; ++c) kinds.emplace_back(1, static_cast<char>(c));

  // Renders bytes outside printable ASCII as \x and two lowercase hex digits, so the failure
  // message stays readable; for example, byte 0xC3 shows as "\xc3".
  auto shown = [](std::string_view s) {
    std::string out;
    for (const char c : s) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x20 && b < 0x7F) {
        out += c;
      } else {
        out += "\\x";
        out += "0123456789abcdef"[b >> 4];
        out += "0123456789abcdef"[b & 15];
      }
    }
    return out;
  };

  int failures = 0;
  // The three leads put before the fill are nothing, the two bytes of "é", and the two-character
  // escape backslash-n. The offset starts at the lead's size, so the kind never overlaps the lead.
  for (const std::string_view lead : {""sv, "\xc3\xa9"sv, "\\n"sv}) {
    for (const std::string& kind : kinds) {
      for (std::size_t off = lead.size(); off < 32; ++off) {
        // The string grows with trailing 'a' up to 48 bytes. For example, with no lead, kind
        // "\xc2\x80" at offset 31 is tried in strings of 33 through 48 bytes.
        for (std::size_t size = off + kind.size(); size <= 48; ++size) {
          std::string s(lead);
          s.append(off - lead.size(), 'a');
          s += kind;
          s.append(size - s.size(), 'a');
          for (const bool key : {true, false}) {
            for (const bool read : {true, false}) {
              // The byte-by-byte rule gives the wanted outcome and the reader gives the one got,
              // for the same string placed as a key or as a value.
              const std::string want = testing::string_outcome(s, key, read);
              const std::string got = testing::reader_outcome(s, key, read);
              if (got != want) {
                ADD_FAILURE() << (read ? "read " : "skipped ") << (key ? "key " : "value ")
                              << shown(s) << ": " << got << ", expected " << want;
                // A broken scan usually fails thousands of cases, so the test stops after twenty
                // to keep the output short.
                if (++failures == 20) return;  // enough to see the pattern
              }
            }
          }
        }
      }
    }
  }
}

// Casts every integer from 0 through recursion_limit to Syntax and needs a non-empty message for
// each. Set insertion reports a second occurrence of a text as false, so two enumerators sharing a
// message fail.
TEST(Reader, EveryMessageIsDistinct) {
  std::set<std::string_view> texts;
  for (int i = 0; i <= static_cast<int>(Syntax::recursion_limit); ++i) {
    std::string_view text = message(static_cast<Syntax>(i));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(texts.insert(text).second) << text;
  }
  EXPECT_EQ(message(Syntax::control_character),
            "control character (\\u0000-\\u001F) found while parsing a string");
}

TEST(Reader, Positions) {
  EXPECT_EQ(position_of("", 0).line, 1u);
  EXPECT_EQ(position_of("", 0).column, 0u);
  EXPECT_EQ(position_of("ab\ncd", 2).column, 2u);
  EXPECT_EQ(position_of("ab\ncd", 3).line, 2u);  // just past the line feed
  EXPECT_EQ(position_of("ab\ncd", 3).column, 0u);
  EXPECT_EQ(position_of("ab\n\ncd", 6).line, 3u);
  EXPECT_EQ(position_of("ab\n\ncd", 6).column, 2u);
  EXPECT_EQ(ReadError("m", 4).text("a\r\nbc"), "m at line 2 column 1");
}

// Reads one whole value and requires only whitespace after it, so any error throws out of the
// calling test.
Value read(std::string_view text) {
  Reader r(text);
  Value v = r.read_value();
  r.finish();
  return v;
}

// Integers stay exact as unsigned or signed kinds, and only values past the 64-bit ranges fall
// back to floating rather than failing. "-0" is floating so that its sign bit survives.
TEST(Reader, NumberKinds) {
  EXPECT_EQ(read("0").kind(), Kind::unsigned_int);
  EXPECT_EQ(read("18446744073709551615").as_unsigned(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(read("-1").as_signed(), -1);
  EXPECT_EQ(read("-9223372036854775808").as_signed(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(read("-9223372036854775809").kind(), Kind::floating);
  EXPECT_EQ(read("-9223372036854775809").as_float(), -9223372036854775808.0);
  EXPECT_EQ(read("18446744073709551616").kind(), Kind::floating);
  EXPECT_EQ(read("18446744073709551616").as_float(), 18446744073709551616.0);
  EXPECT_EQ(read("1.0").kind(), Kind::floating);
  EXPECT_EQ(read("-0").kind(), Kind::floating);
  EXPECT_TRUE(std::signbit(read("-0").as_float()));
  // A zero mantissa with a huge exponent is zero, not out of range, which matches the table's
  // "0e99999999999" row.
  EXPECT_EQ(read("0e99999999999").as_float(), 0.0);
}

// The integer fast paths stop at their safe digit counts; one digit more is
// read by the whole grammar, to the same kinds and values.
TEST(Reader, IntegerFastPathsAtTheirDigitLimits) {
  // `lead` then `digits` times `fill`.
  auto number = [](std::string lead, std::size_t digits, char fill) {
    lead.append(digits, fill);
    return lead;
  };
  // Nineteen nines, so kSafeDigits64 is 19, and 9999999999999999999 still fits below the uint64
  // maximum of about 1.8e19.
  EXPECT_EQ(read(number("", Reader::kSafeDigits64, '9')).as_unsigned(), 9999999999999999999u);
  // A "1" followed by nineteen zeros is 10^19, twenty digits, which is past the fast path but
  // still unsigned through the full grammar.
  EXPECT_EQ(read(number("1", Reader::kSafeDigits64, '0')).as_unsigned(), 10000000000000000000u);
  // Twenty nines exceed the uint64 maximum, so the value becomes floating.
  EXPECT_EQ(read(number("", Reader::kSafeDigits64 + 1, '9')).kind(), Kind::floating);
  // Minus nineteen nines lies below the int64 minimum, so it is floating and rounds to -1e19.
  EXPECT_EQ(read(number("-", Reader::kSafeDigits64, '9')).as_float(), -1e19);

  // Pairs the parsed value with the reader's offset afterwards. A refusal returns no value and
  // leaves the offset at 0, so nothing is consumed.
  auto short_integer = [](const std::string& text) {
    Reader r(text);
    const std::optional<double> n = r.parse_short_integer();
    return std::pair(n, r.offset());
  };
  const std::optional<double> none;
  const std::size_t nothing = 0;
  // Nine nines, so kSafeDigits32 is 9. The reader ends at offset 9, just past the digits.
  EXPECT_EQ(short_integer(number("", Reader::kSafeDigits32, '9')),
            std::pair(std::optional(999999999.0), Reader::kSafeDigits32));
  // The comma ends the digits and is left unread for the caller.
  EXPECT_EQ(short_integer(number("", Reader::kSafeDigits32, '9') + ","),
            std::pair(std::optional(999999999.0), Reader::kSafeDigits32));
  // Ten digits, one beyond the safe count, are refused without consuming anything, even though
  // 1000000000 itself would fit.
  EXPECT_EQ(short_integer(number("1", Reader::kSafeDigits32, '0')), std::pair(none, nothing));
  EXPECT_EQ(short_integer("4294967296"), std::pair(none, nothing));
  EXPECT_EQ(short_integer("0"), std::pair(std::optional(0.0), std::size_t{1}));
  // A leading zero and a fraction are refused with nothing consumed, leaving the number to the
  // full grammar.
  EXPECT_EQ(short_integer("01"), std::pair(none, nothing));
  EXPECT_EQ(short_integer("7.5"), std::pair(none, nothing));
}

// For a repeated key the later value replaces the earlier one, and to_text writes keys in sorted
// order, giving {"a":null,"b":[2]}. find on a value that is not an object returns nullptr.
TEST(Reader, ObjectsKeepTheLaterValueInKeyOrder) {
  Value v = read(R"({"b":1,"a":{"x":1},"b":[2],"a":null})");
  ASSERT_EQ(v.kind(), Kind::object);
  EXPECT_EQ(to_text(v), R"({"a":null,"b":[2]})");
  EXPECT_NE(v.find("b"), nullptr);
  EXPECT_EQ(v.find("c"), nullptr);
  EXPECT_EQ(read("[1]").find("a"), nullptr);
}

TEST(Reader, StringsDecodeToUtf8) {
  EXPECT_EQ(read(R"("\u0041\u00e9\u20ac\ud834\udd1e")").as_string(), "Aé€\U0001D11E");
  EXPECT_EQ(read(R"("\u0000")").as_string(), std::string(1, '\0'));
  EXPECT_EQ(read(R"("a\/b")").as_string(), "a/b");
  // The raw bytes of U+10FFFF, the highest valid code point, pass through unchanged.
  EXPECT_EQ(read("\"\xf4\x8f\xbf\xbf\"").as_string(), "\xf4\x8f\xbf\xbf");
}

// Read allows 127 levels of nesting. The 128th opening bracket, at offset 127, fails at column
// 128, while skip has no such limit.
TEST(Reader, NestingLimitOfReadValues) {
  std::string ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_EQ(outcome(ok, false), "OK");
  std::string deep = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(outcome(deep, false), "recursion limit exceeded at line 1 column 128");
  EXPECT_EQ(outcome(deep, true), "OK");
  // Each `{"a":` is five bytes, so the 128th opening brace sits at offset 127 × 5 = 635, which is
  // column 636 in the expected message.
  std::string objects;
  for (int i = 0; i < 128; ++i) objects += R"({"a":)";
  objects += '1';
  objects.append(128, '}');
  EXPECT_EQ(outcome(objects, false), "recursion limit exceeded at line 1 column 636");
  EXPECT_EQ(outcome(objects, true), "OK");
}

TEST(Reader, FoundDescriptions) {
  EXPECT_EQ(describe_string("a\"b\\c\n\r\t"), R"(string "a\"b\\c\n\r\t")");
  EXPECT_EQ(describe_string(std::string("\0\x1b\x7f'", 4)), R"(string "\0\u{1b}\u{7f}'")");
  EXPECT_EQ(describe_string("é€😀"), "string \"é€😀\"");
  EXPECT_EQ(describe_string("e\u0301\u200b"), R"(string "e\u{301}\u{200b}")");
  // A Number is built for its kind and then only the matching field is set. Integers print
  // plainly, and floats print with ".0" or in exponent form, such as 1e+16.
  Number n{Number::Kind::unsigned_int};
  n.u = 5;
  EXPECT_EQ(describe_number(n), "integer `5`");
  n = Number{Number::Kind::signed_int};
  n.i = -5;
  EXPECT_EQ(describe_number(n), "integer `-5`");
  n = Number{Number::Kind::floating};
  n.f = 1.0;
  EXPECT_EQ(describe_number(n), "floating point `1.0`");
  n.f = 1e16;
  EXPECT_EQ(describe_number(n), "floating point `1e+16`");
}

}  // namespace
}  // namespace quorvel::json
