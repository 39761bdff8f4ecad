/*
 * Matches file names against wildcard patterns, ignoring case for the ASCII letters only;
 * MatchesMask splits a ";"-separated mask and tries each non-empty pattern with MatchesWildcard.
 */
#include "platform/wildcard.h"

namespace dorvane::platform {
namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  // On a mismatch the last "*" takes one more character: linear in practice, never exponential.
  std::size_t n = 0;
  std::size_t p = 0;
  // `star` is where the last "*" stood, and `resume` is the last name position that star has taken
  // up to.
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The star takes one more name character. For "ab.bmp" against "*.bmp", the "." misses "a"
      // and then "b", so the star takes both.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  while (true) {
    const std::size_t end = mask.find(';');
    const std::string_view pattern = mask.substr(0, end);
    if (!pattern.empty() && MatchesWildcard(name, pattern)) return true;
    if (end == std::string_view::npos) return false;
    mask.remove_prefix(end + 1);
  }
}

}  // namespace dorvane::platform
