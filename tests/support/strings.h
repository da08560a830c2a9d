// A string's content as the reader must answer it, byte by byte: the rule that
// its word-at-a-time scans (sixteen bytes at a time for quotes, backslashes
// and control characters, eight for UTF-8) are held against.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/reader.h"

namespace quorvel::testing {

// UTF-8 as its definition states it, one sequence at a time: a lead of one to
// four bytes, continuations of the form 10xxxxxx, the shortest form for its
// value, no surrogate, nothing above U+10FFFF.
inline bool utf8_by_code_points(std::string_view s) {
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80   ? 1
                          : c < 0xC0 ? 0
                          : c < 0xE0 ? 2
                          : c < 0xF0 ? 3
                          : c < 0xF8 ? 4
                                     : 0;
    if (n == 0 || s.size() - i < n) return false;
    std::uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3Fu);
    }
    if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += n;
  }
  return true;
}

// The document that holds `s` as a key, {"<s>":1}, or as a value, {"k":"<s>"}.
inline std::string string_document(std::string_view s, bool key) {
  std::string doc = key ? "{\"" : "{\"k\":\"";
  doc += s;
  doc += key ? "\":1}" : "\"}";
  return doc;
}

// What the reader answers for that document read whole (`read`) or skipped:
// "OK" or the error text. Byte by byte: the first quote ends the string (the
// byte after it must not carry the document on: no whitespace, `:`, `,` or
// `}`), a backslash begins an escape (of one byte: `s` holds no \u), the
// first control character is refused where it stands, and a read string must
// be UTF-8 once closed.
inline std::string string_outcome(std::string_view s, bool key, bool read) {
  const std::string doc = string_document(s, key);
  const std::size_t at = key ? 2 : 6;  // where the string's first byte stands
  std::string message = "OK";
  std::size_t offset = 0;  // where the error points
  for (std::size_t i = 0; i < s.size() && message == "OK"; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      message = key ? "expected `:`" : "expected `,` or `}`";
      offset = at + i + 2;  // past the byte after the quote
    } else if (c == '\\' && i + 1 == s.size()) {
      message = "EOF while parsing a string";  // the escaped closing quote leaves it open
      offset = doc.size();
    } else if (c == '\\') {
      if (std::string_view("\"\\/bfnrt").find(s[++i]) == std::string_view::npos) {
        message = "invalid escape";
        offset = at + i + 1;
      }
    } else if (c < 0x20) {
      message = "control character (\\u0000-\\u001F) found while parsing a string";
      offset = at + i + 1;
    }
  }
  if (message == "OK" && read && !utf8_by_code_points(s)) {
    message = "invalid unicode code point";
    offset = at + s.size() + 1;  // past the closing quote
  }
  if (message == "OK") return message;
  const std::string_view before = std::string_view(doc).substr(0, offset);
  const std::size_t line_start = before.rfind('\n') + 1;  // 0 when there is none
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  return message + " at line " + std::to_string(line) + " column " +
         std::to_string(offset - line_start);
}

// The reader's answer for the same document.
inline std::string reader_outcome(std::string_view s, bool key, bool read) {
  const std::string doc = string_document(s, key);
  try {
    json::Reader r(doc);
    if (read) {
      r.read_value();
    } else {
      r.skip_value();
    }
    r.finish();
  } catch (const json::ReadError& e) {
    return e.text(doc);
  }
  return "OK";
}

}  // namespace quorvel::testing
