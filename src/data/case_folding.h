#pragma once

#include <string>
#include <string_view>

namespace vantorcl
{

// Unicode's simple case folding, from a table generated out of Unicode's CaseFolding.txt
// (tools/unicode/generate_case_folding.py): the code point that `c` folds to, or `c` itself
// when it has no folding. Every folding maps one code point to one (É to é, Σ and ς to σ,
// Ж to ж); the ones that would change a text's length, such as ß to "ss", are not made.
// Two texts are equal but for letter case when their folded code points are equal.
char32_t SimpleCaseFold(char32_t c);

// Folds every code point of `text` in place.
void SimpleCaseFold(std::u32string& text);

// The version of Unicode whose CaseFolding.txt the table was made from, such as "15.0.0".
std::string_view CaseFoldingUnicodeVersion();

} // namespace vantorcl
