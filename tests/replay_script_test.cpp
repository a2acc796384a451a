// The replay script format both ways: what the writer writes, the reader
// reads back as the same script, and a script's text reads the same from
// memory as from a stream. The reader's refusals are held to their messages
// through ship-replay itself (tests/reliability/replay_input_test.cpp).
#include "session/replay_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace platform {

// Shown by gtest when two scripts differ: the script as its text.
void PrintTo(const ReplayScript& script, std::ostream* os) {
    *os << "\n" << WriteScript(script);
}

namespace {

using Kind = ScriptCommand::Kind;

ParsedScript ParseStream(const std::string& text) {
    std::istringstream in(text);
    return ParseScript(in);
}

// Writes `script`, reads it back from the text and from a stream, and holds
// both to the script it was written from.
void ExpectRoundTrip(const ReplayScript& script) {
    const std::string text = WriteScript(script);
    const ParsedScript fromText = ParseScript(text);
    ASSERT_FALSE(fromText.error) << fromText.error->Text() << "\n" << text;
    EXPECT_EQ(fromText.script, script);
    EXPECT_EQ(ParseStream(text), fromText);
}

TEST(ReplayScriptWriter, WritesTheLinesTheReadmeDescribes) {
    const ReplayScript script{-5,
                              {{Kind::KeyDown, 37, 0},
                               {Kind::KeyUp, -32768, 0},
                               {Kind::Size, 0, MaxSidePixels},
                               {Kind::Wait, MaxWaitMs, 0},
                               {Kind::Close, 0, 0}}};
    EXPECT_EQ(WriteScript(script),
              "start -5\ndown 37\nup -32768\nsize 0 32767\nwait 2147483647\nclose\n");
    std::string line;
    WriteStart(line, std::numeric_limits<std::int32_t>::min());
    WriteCommand(line, {Kind::Wait, 0, 0});
    EXPECT_EQ(line, "start -2147483648\nwait 0\n");
}

TEST(ReplayScriptRoundTrip, GoldenScripts) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SHIP_GOLDEN_DIR)) {
        if (entry.path().extension() != ".script") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const ParsedScript parsed = ParseScript(text);
        ASSERT_FALSE(parsed.error) << parsed.error->Text();
        EXPECT_FALSE(parsed.script.commands.empty());
        EXPECT_EQ(ParseStream(text), parsed);
        ExpectRoundTrip(parsed.script);
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(ReplayScriptRoundTrip, RandomScripts) {
    std::mt19937 random(2026);  // NOLINT(cert-msc51-cpp): the same scripts every run
    // Numbers at the ends of each range half the time, anywhere in it otherwise.
    const auto pick = [&](std::int32_t lo, std::int32_t hi) {
        switch (random() % 4) {
            case 0:
                return lo;
            case 1:
                return hi;
            default:
                return std::uniform_int_distribution<std::int32_t>(lo, hi)(random);
        }
    };
    constexpr std::int32_t MinTick = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MaxTick = std::numeric_limits<std::int32_t>::max();
    for (int n = 0; n < 300; ++n) {
        ReplayScript script{pick(MinTick, MaxTick), {}};
        const auto length = random() % 60;
        for (std::uint_fast32_t i = 0; i < length; ++i) {
            ScriptCommand command;
            switch (random() % 5) {
                case 0:
                    command = {Kind::KeyDown, pick(MinKeyCode, MaxKeyCode), 0};
                    break;
                case 1:
                    command = {Kind::KeyUp, pick(MinKeyCode, MaxKeyCode), 0};
                    break;
                case 2:
                    command = {Kind::Size, pick(0, MaxSidePixels), pick(0, MaxSidePixels)};
                    break;
                case 3:
                    command = {Kind::Wait, pick(0, MaxWaitMs), 0};
                    break;
                default:
                    command = {Kind::Close, 0, 0};
                    break;
            }
            script.commands.push_back(command);
        }
        SCOPED_TRACE("script " + std::to_string(n));
        ExpectRoundTrip(script);
        if (HasFailure()) {
            return;
        }
    }
}

// Line endings, blank and comment lines and a last line without its
// newline: the text in memory reads as a stream reads it.
struct LinesCase {
    const char* name;
    std::string text;
    std::size_t commands;  // read before the end or the refusal
    std::int64_t badLine;  // 0: accepted
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayScriptLines : public testing::TestWithParam<LinesCase> {};

TEST_P(ReplayScriptLines, TextReadsAsAStream) {
    const LinesCase& c = GetParam();
    const ParsedScript parsed = ParseScript(c.text);
    EXPECT_EQ(parsed, ParseStream(c.text));
    EXPECT_EQ(parsed.script.commands.size(), c.commands);
    EXPECT_EQ(parsed.error ? parsed.error->line : 0, c.badLine);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReplayScriptLines,
    testing::Values(LinesCase{"Empty", "", 0, 1}, LinesCase{"OneNewline", "\n", 0, 0},
                    LinesCase{"NoLastNewline", "wait 1\nclose", 2, 0},
                    LinesCase{"CarriageReturns", "start 5\r\nwait 1\r\n\r\nclose\r\n", 2, 0},
                    LinesCase{"CarriageReturnAlone", "wait 1\r", 1, 0},
                    LinesCase{"CommentsAndBlanks", "# a\n\n \t\nwait 1\n#wait x\n", 1, 0},
                    LinesCase{"BadAfterBlanks", "wait 1\n\n\nwait x\nwait 2\n", 1, 4},
                    LinesCase{"BadLastLineNoNewline", "down 1\nup", 1, 2},
                    LinesCase{"NulInALine", std::string("wait 1\nwa\0it 2\n", 15), 1, 2}),
    [](const testing::TestParamInfo<LinesCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform
