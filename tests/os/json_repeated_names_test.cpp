/*
 * Checks HasRepeatedMemberName on a table of JSON texts. Each text is first confirmed to parse
 * with Qt's JSON parser, so only valid input is judged. A row expects true only when one object
 * holds two member names that are equal after unescaping. Equal names in sibling or nested
 * objects, names that appear again as values, and names that differ in case do not count.
 */
#include "os/json_repeated_names.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>

namespace {

// Each row is well-formed JSON; a false answer on a repeat loses a setting, a true answer on
// none throws a good settings file aside.
struct Row {
  const char* Name;
  const char* Json;
  bool Repeated;
};

const Row Rows[] = {
    {"names in sibling objects", R"({"a":{"x":1},"b":{"x":2}})", false},
    {"a name again as a value", R"({"x":"x","y":["x","x"]})", false},
    {"objects in an array", R"([{"x":1},{"x":2},{"x":{"x":3}}])", false},
    {"a nested object's name in its parent", R"({"x":{"x":{"x":1}},"y":1})", false},
    {"case and escapes that differ", R"({"x":1,"X":2,"\u0078\u0079":3,"\n":4,"n":5})", false},
    {"brackets, commas and quotes inside strings", R"({"a":"}{,\"a\":","b":"[\"a\"]","c":1})",
     false},
    {"a repeat at the top", R"({"x":1,"y":2,"x":3})", true},
    {"a repeat deep down", R"({"k":[1,{"m":{"a":1,"b":{},"a":null}}]})", true},
    {"a repeat after a nested object", R"({"a":{"b":1,"c":[{}]},"a":{}})", true},
    {"an escaped spelling", R"({"A":1,"\u0041":2})", true},
    {"an escaped backslash", R"({"a\\b":1,"a\u005cb":2})", true},
    {"raw UTF-8 and its escape", "{\"\xC3\xA9\":1,\"\\u00e9\":2}", true},
    {"raw UTF-8 and a surrogate pair", "{\"\xF0\x9F\x98\x80\":1,\"\\ud83d\\ude00\":2}", true},
    {"white space between the parts", "{ \"x\" : 1 ,\n\t\"x\" :2 }", true},
};

TEST(JsonRepeatedNamesTest, FindsExactRepeatsInAnyObjectAndNothingElse) {
  for (const Row& row : Rows) {
    SCOPED_TRACE(row.Name);
    QJsonParseError error{};
    // Parsed only to prove the row is valid JSON; the document itself is discarded.
    QJsonDocument::fromJson(QByteArray(row.Json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << "the row is JSON a parser accepts";
    EXPECT_EQ(HasRepeatedMemberName(row.Json), row.Repeated);
  }
}

}  // namespace
