// Number texts read to doubles, bit for bit: through the reader, by each way
// this platform has to read them (they must agree), and in a process whose
// locale wants a decimal comma.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "json/number.h"
#include "json/reader.h"
#include "json/writer.h"

// libstdc++ has from_chars for double from GCC 12 on: there both ways must be
// compiled, for the comparison below.
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 12 && !defined(QRV_JSON_FROM_CHARS)
#error "libstdc++'s from_chars for double went undetected"
#endif

namespace quorvel::json {
namespace {

// The exact decimal value of the point halfway between the positive double
// with these bits and the next one up, (2m + 1)·2^k, as "<digits>e<power>".
std::string halfway(std::uint64_t bits) {
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t m = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int k = (biased == 0 ? -1074 : biased - 1075) - 1;
  // (2m + 1)·5^-k·10^k below one, (2m + 1)·2^k above: base 1e9, lowest limb first.
  constexpr std::uint64_t kBase = 1'000'000'000;
  std::vector<std::uint64_t> limbs;
  for (std::uint64_t n = 2 * m + 1; n != 0; n /= kBase) limbs.push_back(n % kBase);
  for (int left = std::abs(k); left > 0;) {
    // Up to 5^13 or 2^29 at a time: a limb times it fits 64 bits.
    const int step = std::min(left, k < 0 ? 13 : 29);
    std::uint64_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= k < 0 ? 5 : 2;
    left -= step;
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
      limb = limb * factor + carry;
      carry = limb / kBase;
      limb %= kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(carry % kBase);
  }
  std::string digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs[i]);
    digits += std::string(9 - limb.size(), '0') + limb;
  }
  return digits + "e" + std::to_string(k < 0 ? k : 0);
}

// The text with its last digit one up or down: just above or below a
// halfway point, whose last digit is 5 or an even digit from 2 up.
std::string nudged(std::string text, int by) {
  text[text.find('e') - 1] = static_cast<char>(text[text.find('e') - 1] + by);
  return text;
}

std::string negative(const std::string& text) {
  return std::string("-").append(text);
}

std::string hex(double x) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return buf;
}

std::string out_of_range(const std::string& text) {
  return "number out of range at line 1 column " + std::to_string(text.size());
}

struct Hard {
  std::string text;
  std::string expected;  // the double's bits in hex, or the reader's error
};

std::vector<Hard> hard_texts() {
  const std::string zeros(800, '0');
  const std::string max_halfway = halfway(0x7fefffffffffffff);
  return {
      // Zeros keep their sign, also where a value too small rounds to one.
      {"0.0", "0000000000000000"},
      {"-0.0", "8000000000000000"},
      {"-0e-7", "8000000000000000"},
      {"1e-400", "0000000000000000"},
      {"-1e-400", "8000000000000000"},
      // The underflow edge: half the smallest subnormal rounds to even, zero.
      {"5e-324", "0000000000000001"},
      {"4.9406564584124654e-324", "0000000000000001"},
      {"2.4703282292062328e-324", "0000000000000001"},
      {"2.4703282292062327e-324", "0000000000000000"},
      {"-2.4703282292062328e-324", "8000000000000001"},
      {"-2.4703282292062327e-324", "8000000000000000"},
      {halfway(0x0), "0000000000000000"},
      {nudged(halfway(0x0), -1), "0000000000000000"},
      {nudged(halfway(0x0), 1), "0000000000000001"},
      {negative(nudged(halfway(0x0), 1)), "8000000000000001"},
      {halfway(0x1), "0000000000000002"},
      {nudged(halfway(0x1), -1), "0000000000000001"},
      {"1.4821969375237396e-323", "0000000000000003"},
      // The largest subnormal and the smallest normal.
      {"2.225073858507201e-308", "000fffffffffffff"},
      {"2.2250738585072009e-308", "000fffffffffffff"},
      {"2.2250738585072011e-308", "000fffffffffffff"},
      {"2.2250738585072012e-308", "0010000000000000"},
      {"2.2250738585072014e-308", "0010000000000000"},
      {halfway(0x000fffffffffffff), "0010000000000000"},
      {nudged(halfway(0x000fffffffffffff), -1), "000fffffffffffff"},
      {"4.4501477170144023e-308", "001fffffffffffff"},
      {"4.4501477170144028e-308", "0020000000000000"},
      // Halfway between two doubles: ties to even, a hair either way decides.
      {"9007199254740993.0", "4340000000000000"},
      {"9007199254740995.0", "4340000000000002"},
      {"9007199254740993.0000000000000001", "4340000000000001"},
      {"1.00000000000000011102230246251565404236316680908203125", "3ff0000000000000"},
      {"1.00000000000000011102230246251565404236316680908203126", "3ff0000000000001"},
      {"1.00000000000000011102230246251565404236316680908203124", "3ff0000000000000"},
      {halfway(0x3ff0000000000001), "3ff0000000000002"},
      {nudged(halfway(0x3ff0000000000001), -1), "3ff0000000000001"},
      // 17 significant digits and many more.
      {"0.1", "3fb999999999999a"},
      {"25e-1", "4004000000000000"},
      {"1E+2", "4059000000000000"},
      {"0.30000000000000004", "3fd3333333333334"},
      {"1e23", "44b52d02c7e14af6"},
      {"8.98846567431158e307", "7fe0000000000000"},
      {"123456789012345678901234567890", "45f8ee90ff6c373e"},
      {"-9223372036854775809", "c3e0000000000000"},
      {"0.1000000000000000055511151231257827021181583404541015625", "3fb999999999999a"},
      {"1." + zeros + "1", "3ff0000000000000"},
      {"0." + zeros + "1e801", "3ff0000000000000"},
      {"-1" + zeros + ".0e-800", "bff0000000000000"},
      {"1" + zeros + zeros + "e-1600", "3ff0000000000000"},
      // The overflow edge: halfway above the largest double rounds to even,
      // beyond it.
      {"1.7976931348623157e308", "7fefffffffffffff"},
      {"-1.7976931348623157e308", "ffefffffffffffff"},
      {"1.7976931348623158e308", "7fefffffffffffff"},
      {"1.797693134862315807937e308", "7fefffffffffffff"},
      {nudged(max_halfway, -1), "7fefffffffffffff"},
      {"1.7976931348623159e308", "number out of range at line 1 column 22"},
      {"-1.7976931348623159e308", "number out of range at line 1 column 23"},
      {max_halfway, out_of_range(max_halfway)},
      {negative(max_halfway), out_of_range(negative(max_halfway))},
      {"1" + zeros + "e-491", "number out of range at line 1 column 806"},
      {"1e400", "number out of range at line 1 column 5"},
  };
}

std::string read_by_reader(const std::string& text) {
  try {
    Reader reader(text);
    const Value value = reader.read_value();
    reader.finish();
    if (value.kind() != Kind::floating) return "not a float";
    return hex(value.as_float());
  } catch (const ReadError& e) {
    return e.text(text);
  }
}

std::string shown(const std::string& text) {
  return text.size() <= 60 ? text : text.substr(0, 30) + "..." + text.substr(text.size() - 30);
}

// The reader, and each way to read a number compiled here, on every hard text.
void check_hard_texts() {
  std::vector<std::optional<double> (*)(std::string_view)> ways = {read_number};
#ifdef QRV_JSON_FROM_CHARS
  ways.push_back(read_number_from_chars);
#endif
#ifdef QRV_JSON_STRTOD_L
  ways.push_back(read_number_strtod_l);
#endif
  for (const Hard& hard : hard_texts()) {
    EXPECT_EQ(read_by_reader(hard.text), hard.expected) << shown(hard.text);
    const bool in_range = hard.expected.find("out of range") == std::string::npos;
    for (auto* way : ways) {
      const std::optional<double> value = way(hard.text);
      ASSERT_EQ(value.has_value(), in_range) << shown(hard.text);
      if (value) {
        EXPECT_EQ(hex(*value), hard.expected) << shown(hard.text);
      }
    }
  }
}

TEST(NumberRead, HardTexts) {
  check_hard_texts();
}

// The process's locale on the way in and out: each test sets its own.
class ProcessLocale {
 public:
  ProcessLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;

 private:
  std::string saved_;
};

// A host may have set a locale with a decimal comma; reading and writing
// number texts must not notice.
TEST(NumberRead, DecimalCommaLocaleChangesNothing) {
  ProcessLocale keep;
#ifdef _WIN32
  const char* name = "German_Germany.1252";
#else
  const char* name = "de_DE.UTF-8";  // Debian's locales-all has it
#endif
  ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << "cannot set the locale " << name;
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the locale's strtod reads a point";
  check_hard_texts();
  EXPECT_EQ(number_text(0.5), "0.5");
  EXPECT_EQ(number_text(-2.5e-7), "-2.5e-7");
}

#if defined(QRV_JSON_FROM_CHARS) && defined(QRV_JSON_STRTOD_L)
// Both ways to read, compared on generated texts: random doubles written
// with too few, enough and too many digits; the exact halfway points of
// random doubles and a hair either side of them; random digit strings of up to
// 800 digits with exponents near the ends of the range.
TEST(NumberRead, FromCharsAndStrtodLAgree) {
  std::mt19937_64 rng(20261212);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto random_double = [&] {
    for (;;) {
      const double x = std::bit_cast<double>(rng());
      if (std::isfinite(x)) return x;
    }
  };
  auto random_digits = [&](int n, bool lead) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + uniform(i == 0 && lead ? 1 : 0, 9));
    return s;
  };
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", uniform(0, 24), random_double());
    texts.emplace_back(buf);
  }
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t bits = rng() >> uniform(1, 12);  // more subnormals as the shift grows
    if (bits >> 52 == 0x7ff) bits -= std::uint64_t{1} << 52;
    const std::string middle = halfway(bits);
    const std::string sign = uniform(0, 1) ? "-" : "";
    for (int by : {-1, 0, 1}) texts.push_back(sign + nudged(middle, by));
  }
  for (int i = 0; i < 20000; ++i) {
    // [-]digits[.digits] or [-]0.zeros digits, the first digit's decimal
    // power then moved mostly near either end of the range.
    std::string text = uniform(0, 1) ? "-" : "";
    int first = 0;
    if (uniform(0, 2) == 0) {
      const int zeros = uniform(0, 30);
      text.append("0.").append(zeros, '0').append(random_digits(uniform(1, 400), true));
      first = -1 - zeros;
    } else {
      const int whole = uniform(0, 3) ? uniform(1, 20) : uniform(1, 400);
      const int fraction = uniform(0, 3) ? uniform(0, 20) : uniform(0, 400);
      text += random_digits(whole, true);
      if (fraction > 0) text.append(".").append(random_digits(fraction, false));
      first = whole - 1;
    }
    const int power = uniform(0, 3) == 0   ? uniform(-350, 350)
                      : uniform(0, 1) == 0 ? uniform(-330, -318)
                                           : uniform(300, 312);
    const int exponent = power - first;
    text.append("e").append(std::to_string(exponent));
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::optional<double> a = read_number_from_chars(text);
    const std::optional<double> b = read_number_strtod_l(text);
    ASSERT_EQ(a.has_value(), b.has_value()) << shown(text);
    if (a) {
      ASSERT_EQ(hex(*a), hex(*b)) << shown(text);
    }
  }
}
#endif

}  // namespace
}  // namespace quorvel::json
