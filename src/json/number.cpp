#include "json/number.h"

#ifdef QRV_JSON_FROM_CHARS
#include <charconv>
#include <system_error>
#endif
#ifdef QRV_JSON_STRTOD_L
#include <clocale>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#if defined(__APPLE__) || defined(__FreeBSD__)
#include <xlocale.h>
#endif
#endif

namespace quorvel::json {

#ifdef QRV_JSON_FROM_CHARS
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> read_number_from_chars(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  double value = 0.0;
  if (std::from_chars(first, last, value).ec == std::errc()) return value;
  // Out of range, the value left alone: an overflow when the first non-zero
  // digit stands at a positive decimal power, else an underflow to zero.
  const char* p = first + (*first == '-');
  long long power = 0;
  if (*p != '0') {
    const char* whole = p;
    while (p < last && is_digit(*p)) ++p;
    power = p - whole - 1;
  } else {
    ++p;
    if (p < last && *p == '.') ++p;
    const char* zeros = p;
    while (p < last && *p == '0') ++p;
    power = -(p - zeros + 1);
  }
  while (p < last && *p != 'e' && *p != 'E') ++p;
  if (p < last) {
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long e = 0;
    // Any exponent beyond a trillion decides the sign of the power alone.
    for (; p < last && e < 1'000'000'000'000; ++p) e = e * 10 + (*p - '0');
    power += negative ? -e : e;
  }
  if (power > 0) return std::nullopt;
  return *first == '-' ? -0.0 : 0.0;
}
#endif

#ifdef QRV_JSON_STRTOD_L
std::optional<double> read_number_strtod_l(std::string_view text) {
  // Created once, thread-safely, and kept for the process: strtod alone would
  // read with the host's LC_NUMERIC, which may want a decimal comma.
  static const locale_t c_locale = [] {
    locale_t made = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (made == locale_t{}) throw std::bad_alloc();
    return made;
  }();
  // strtod_l wants a NUL-terminated text; short texts are copied on the stack.
  char small[128];
  std::string large;
  char* copy = small;
  if (text.size() >= sizeof small) {
    large.assign(text);
    copy = large.data();
  } else {
    std::memcpy(small, text.data(), text.size());
    small[text.size()] = '\0';
  }
  // Rounded correctly, to zero below the subnormals and to infinity above the
  // largest double; errno's ERANGE also marks exact subnormals, so is not read.
  const double value = strtod_l(copy, nullptr, c_locale);
  if (std::isinf(value)) return std::nullopt;
  return value;
}
#endif

std::optional<double> read_number(std::string_view text) {
#ifdef QRV_JSON_FROM_CHARS
  return read_number_from_chars(text);
#else
  return read_number_strtod_l(text);
#endif
}

}  // namespace quorvel::json
