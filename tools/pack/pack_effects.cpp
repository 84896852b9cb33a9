/*
 * Turns the --effects argument into the set of enabled transitions and back. ParseEffectList takes
 * "none", "all" or a comma list of names, numbers and ranges, and returns a string holding one
 * byte per enabled effect, the byte's value being the effect number, in rising order.
 * FormatEffectList folds such a string back into numbers and ranges, and EffectListing prints each
 * effect number with its name.
 */
#include "pack/pack_effects.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "pack/pack_text.h"
#include "settings/effect_names.h"

namespace {

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsWord(std::string_view s, std::string_view word) {
  if (s.size() != word.size()) return false;
  // OR-ing 0x20 folds ASCII capitals to lower case, so `word` must be given in lower case: "NONE"
  // matches "none".
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((s[i] | 0x20) != word[i]) return false;
  return true;
}

[[noreturn]] void Refuse(std::string_view list, const std::string& why) {
  throw InputError("--effects \"" + std::string(list) + "\": " + why);
}

// The effect the configuration lists under `name` (any case), or 0.
int EffectNamed(std::string_view name) {
  for (int e = FirstListedEffect; e <= LastListedEffect; ++e) {
    // EffectNames holds effect 1 at index 0.
    const std::string_view listed = EffectNames[static_cast<std::size_t>(e - 1)];
    if (listed.size() == name.size() &&
        std::equal(listed.begin(), listed.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return e;
  }
  return 0;
}

int EffectNumber(std::string_view list, std::string_view text) {
  text = Trim(text);
  // Refusing a non-digit start here keeps from_chars from taking a leading minus sign.
  if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text.front())))
    Refuse(list, "\"" + std::string(text) + "\" is not an effect number or name");
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must reach the end, so "12x" is refused; empty text, as in "3,,4" or "5-", is
  // refused too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    Refuse(list, "\"" + std::string(text) + "\" is not an effect number");
  if (value < FirstListedEffect || value > LastListedEffect)
    Refuse(list, "effect " + std::to_string(value) + " is outside 1 to 102");
  return value;
}

}  // namespace

std::string ParseEffectList(std::string_view list) {
  const std::string_view whole = Trim(list);
  if (IsWord(whole, "none")) return {};
  std::bitset<LastListedEffect + 1> enabled;
  if (IsWord(whole, "all")) {
    for (int e = FirstListedEffect; e <= LastListedEffect; ++e) enabled.set(e);
  } else {
    if (whole.empty()) Refuse(list, "the list is empty (use \"none\" for no transitions)");
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = whole.find(',', start);
      // When no comma follows, comma - start is huge and substr takes the rest of the list.
      const std::string_view item = whole.substr(start, comma - start);
      // A name first: two names hold a dash ("Clock Counter-Clockwise").
      const std::size_t dash = item.find('-');
      // Trying the whole item as a name first keeps "Clock Counter-Clockwise" from being split at
      // its dash as a range.
      if (const int named = EffectNamed(Trim(item))) {
        enabled.set(static_cast<std::size_t>(named));
      } else if (dash == std::string_view::npos) {
        enabled.set(static_cast<std::size_t>(EffectNumber(list, item)));
      } else {
        // "10-12" gives first 10 and last 12; repeated or overlapping items set the same bits
        // again.
        const int first = EffectNumber(list, item.substr(0, dash));
        const int last = EffectNumber(list, item.substr(dash + 1));
        if (first > last) Refuse(list, "the range " + std::string(Trim(item)) + " runs backwards");
        for (int e = first; e <= last; ++e) enabled.set(static_cast<std::size_t>(e));
      }
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  std::string set;
  for (int e = FirstListedEffect; e <= LastListedEffect; ++e)
    if (enabled.test(static_cast<std::size_t>(e))) set += static_cast<char>(e);
  return set;
}

std::string FormatEffectList(std::string_view effectSet) {
  if (effectSet.empty()) return "none";
  std::string out;
  for (std::size_t i = 0; i < effectSet.size();) {
    const int first = static_cast<unsigned char>(effectSet[i]);
    std::size_t j = i + 1;
    // A run grows while each byte is one more than the run's first plus its distance; bytes
    // 1,2,3,7 give "1-3,7".
    while (j < effectSet.size() &&
           static_cast<unsigned char>(effectSet[j]) == first + static_cast<int>(j - i))
      ++j;
    if (!out.empty()) out += ',';
    out += std::to_string(first);
    if (j - i > 1) out += '-' + std::to_string(first + static_cast<int>(j - i) - 1);
    i = j;
  }
  return out;
}

std::string EffectListing() {
  std::string out;
  // Numbers past LastListedEffect up to LastEffect are listed too, without a name.
  for (int e = FirstListedEffect; e <= LastEffect; ++e) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d  ", e);
    out += number;
    out += e <= LastListedEffect ? EffectNames[static_cast<std::size_t>(e - 1)]
                                 : "(no name: runs as 102; cannot be enabled)";
    out += '\n';
  }
  return out;
}
