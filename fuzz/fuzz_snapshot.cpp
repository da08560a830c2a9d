// The snapshot reader: any bytes give a snapshot or a well-formed error text,
// the same each time. The bytes are also read as a generic value, which must
// write back compactly, and whose rewriting must parse when the original did;
// and as a tree, which must fail or write back exactly as the value does.
// The bytes also go through the reader's word-at-a-time scans of strings,
// which must answer as a byte-at-a-time rule does.
#include <algorithm>
#include <string>
#include <variant>

#include "fuzz_checks.h"
#include "json/tree.h"
#include "snapshot/snapshot.h"
#include "support/strings.h"

using namespace quorvel;

namespace {

// The input checked as UTF-8 from each of its first eight bytes on (every
// lane of the eight-byte loop), and as a string's content, read and skipped,
// as a key and as a value: with its quotes made apostrophes (what follows a
// quote is the document's grammar, not the string's) and a \u escape made \n
// (the rule knows one-byte escapes only); and with its backslashes and
// control characters also made spaces, so that the whole of it is scanned.
void check_string_scans(std::string_view input) {
  for (std::size_t k = 0; k < 8 && k <= input.size(); ++k) {
    const std::string_view tail = input.substr(k);
    fuzz::check(json::valid_utf8(tail) == testing::utf8_by_code_points(tail),
                "UTF-8 checked a word at a time differs from byte by byte");
  }
  std::string content(input);
  std::replace(content.begin(), content.end(), '"', '\'');
  for (std::size_t i = 0; i + 1 < content.size(); ++i) {
    if (content[i] == '\\' && content[++i] == 'u') content[i] = 'n';
  }
  for (const bool plain : {false, true}) {
    if (plain) {
      for (char& c : content) {
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) c = ' ';
      }
    }
    for (const bool key : {true, false}) {
      for (const bool read : {true, false}) {
        const std::string got = testing::reader_outcome(content, key, read);
        const std::string want = testing::string_outcome(content, key, read);
        fuzz::check(got == want, "a string scanned a word at a time differs from byte by byte",
                    got + "\n  expected " + want);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::text_of(data, size);
  check_string_scans(input);
  const snapshot::ParseResult first = snapshot::parse(input);
  const snapshot::ParseResult second = snapshot::parse(input);
  fuzz::check(first.index() == second.index(), "the same snapshot parsed twice differs");
  if (const std::string* error = std::get_if<std::string>(&first)) {
    fuzz::check_error_text(*error, input);
    fuzz::check(*error == std::get<std::string>(second), "the same error text differs");
  }

  std::string tree_outcome;
  try {
    json::Reader reader(input);
    const json::Tree tree = json::Tree::read(reader);
    reader.finish();
    tree_outcome = json::to_text(tree);
  } catch (const json::ReadError& e) {
    tree_outcome = e.text(input);
  }

  json::Value value;
  try {
    json::Reader reader(input);
    value = reader.read_value();
    reader.finish();
  } catch (const json::ReadError& e) {
    fuzz::check_error_text(e.text(input), input);
    fuzz::check(tree_outcome == e.text(input), "a tree fails unlike a value",
                e.text(input) + "\n  " + tree_outcome);
    return 0;
  }
  const std::string rewritten = json::to_text(value);
  fuzz::check(tree_outcome == rewritten, "a tree writes back unlike a value",
              rewritten + "\n  " + tree_outcome);
  fuzz::check_compact_json(rewritten);
  if (std::holds_alternative<snapshot::Snapshot>(first)) {
    // A repeated key collapses and the keys come sorted; nothing else changes.
    const snapshot::ParseResult again = snapshot::parse(rewritten);
    if (const std::string* error = std::get_if<std::string>(&again)) {
      fuzz::fail("a parsed snapshot fails once rewritten", *error + "\n  " + rewritten);
    }
  }
  return 0;
}
