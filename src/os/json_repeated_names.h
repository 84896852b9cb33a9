#pragma once
// Finds member names that a JSON object repeats exactly. A JSON reader keeps one of two
// members of the same name and drops the other without a word; a store that must lose nothing
// notices such a text by this pass over its raw bytes and treats it as damaged.
//
// Names compare as the text they stand for, after escapes: "A", "\u0041" and, for characters
// beyond U+FFFF, a raw UTF-8 sequence and its escaped surrogate pair are the same name.

#include <string_view>

// True when some object in `json`, at any depth, names the same member twice. Meant for text
// that a JSON parser has already accepted (well-formed, UTF-8); on other text the answer means
// nothing, but the scan stays within `json`, uses no recursion and always ends.
bool HasRepeatedMemberName(std::string_view json);
