// The one rule by which a number text becomes a double, the same with every
// standard library and in any locale the host process has set.
#pragma once

#include <cstdlib>
#include <optional>
#include <string_view>
#include <version>

// Two ways to the correctly rounded double: a standard library's own
// floating-point from_chars (libstdc++, MSVC), and strtod_l in a "C" locale
// object (glibc, macOS, the BSDs) for those without it (libc++ before LLVM 20,
// and Apple's, which withholds it before macOS 26). Both are compiled where
// both exist, so that tests compare them.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define QRV_JSON_FROM_CHARS 1
#endif
#if defined(__GLIBC__) || defined(__APPLE__) || defined(__FreeBSD__)
#define QRV_JSON_STRTOD_L 1
#endif
#if !defined(QRV_JSON_FROM_CHARS) && !defined(QRV_JSON_STRTOD_L)
#error "no locale-independent way to read a double on this platform"
#endif

namespace quorvel::json {

// `text` is a number as JSON writes it (optional '-', digits, optional
// fraction and exponent), of any length, not NUL-terminated. The double
// nearest to its exact value, ties to even; a value below half the smallest
// subnormal gives a zero of the text's sign. Nothing when the value rounds
// beyond the largest double ("number out of range").
std::optional<double> read_number(std::string_view text);

#ifdef QRV_JSON_FROM_CHARS
std::optional<double> read_number_from_chars(std::string_view text);
#endif
#ifdef QRV_JSON_STRTOD_L
std::optional<double> read_number_strtod_l(std::string_view text);
#endif

}  // namespace quorvel::json
