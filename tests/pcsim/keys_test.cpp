// Parsing key scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcsim/keys.h"

namespace pcsim {
namespace {

struct ScriptCase {
  const char* script;
  std::vector<ScriptedKey> keys;
};

class KeyScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScript, Parses) { EXPECT_EQ(parseKeyScript(GetParam().script), GetParam().keys); }

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScript,
    ::testing::Values(
        ScriptCase{"", {}},
        ScriptCase{"x@2.5s,enter,f1@3s,ctrl-a",
                   {{'x', 0x2D, 2.5}, {0x0D, 0x1C, 2.5}, {0x00, 0x3B, 3.0}, {0x01, 0x1E, 3.0}}},
        ScriptCase{"A,/,?,1,!", {{'A', 0x1E, 0}, {'/', 0x35, 0}, {'?', 0x35, 0}, {'1', 0x02, 0}, {'!', 0x02, 0}}},
        ScriptCase{"comma,at,space,@", {{',', 0x33, 0}, {'@', 0x03, 0}, {' ', 0x39, 0}, {'@', 0x03, 0}}},
        ScriptCase{"ESC@500ms,Tab@1,backspace@1.5s", {{0x1B, 0x01, 0.5}, {0x09, 0x0F, 1.0}, {0x08, 0x0E, 1.5}}},
        ScriptCase{"f10,f11,f12,up,pgdn,del",
                   {{0, 0x44, 0}, {0, 0x85, 0}, {0, 0x86, 0}, {0, 0x48, 0}, {0, 0x51, 0}, {0, 0x53, 0}}},
        ScriptCase{"alt-x,ctrl-z,0x011B", {{0, 0x2D, 0}, {0x1A, 0x2C, 0}, {0x1B, 0x01, 0}}},
        // A modifier joined by '-' or, as DOSBox spells it, by '+'.
        ScriptCase{"shift-a,shift+a,SHIFT-1,shift-?,ctrl+c,Alt+X",
                   {{'A', 0x1E, 0}, {'A', 0x1E, 0}, {'!', 0x02, 0}, {'?', 0x35, 0}, {0x03, 0x2E, 0}, {0, 0x2D, 0}}},
        ScriptCase{"@@2s", {{'@', 0x03, 2.0}}}));

struct BadScript {
  const char* script;
  const char* message;
};

class BadKeyScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadKeyScript, IsRefusedNamingTheKey) {
  try {
    parseKeyScript(GetParam().script);
    ADD_FAILURE() << "accepted " << GetParam().script;
  } catch (const KeyScriptError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BadKeyScript,
    ::testing::Values(BadScript{"a,,b", "empty key"}, BadScript{"a,", "empty key"},
                      BadScript{"nokey", "\"nokey\": unknown key name; the names are one printable character"},
                      BadScript{"f13", "unknown key name"}, BadScript{"ctrl-1", "one letter"},
                      BadScript{"shift-enter", "one character key"}, BadScript{"ctrl+", "one letter"},
                      BadScript{"x@soon", "number of seconds"}, BadScript{"x@-1s", "number of seconds"},
                      BadScript{"x@2s,y@1s", "arrives before"}, BadScript{"\xE9", "not a key"},
                      BadScript{"0x12345", "unknown key name"}, BadScript{"x@1e13s", "at most 1000000 s"},
                      BadScript{"x@2000000000ms", "at most"}));

TEST(KeyQueue, KeysArriveInTimeOrderAndStayUntilTaken) {
  KeyQueue q;
  q.add({'b', 0x30, 2.0});
  q.add({'a', 0x1E, 1.0});
  q.add({'c', 0x2E, 2.0});
  EXPECT_FALSE(q.peek(0.5));
  EXPECT_EQ(q.nextArrival(), 1.0);
  EXPECT_EQ(q.peek(1.0)->ascii, 'a');
  EXPECT_EQ(q.take(5.0)->ascii, 'a');
  EXPECT_EQ(q.take(5.0)->ascii, 'b');
  EXPECT_EQ(q.take(5.0)->ascii, 'c');
  EXPECT_FALSE(q.take(5.0));
  EXPECT_FALSE(q.nextArrival());
}

}  // namespace
}  // namespace pcsim
