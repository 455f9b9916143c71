/*
 * Checks how JSON text from outside is read: within a limit on nesting and on size, with every
 * refusal reported as a FormatException or, through TryParseJson, as an empty result. A table
 * pairs each text with the part of the message its refusal must contain, and texts that pass are
 * compared with what nlohmann's own parser makes of them. A second test covers member order and
 * limits chosen by the caller.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/Exception.h"
#include "platform/JsonParse.h"

using namespace Quorvel::BrightmereApp::Platform;
using Json = nlohmann::ordered_json;

namespace {

// Wraps inner in depth levels: Nested(2, '{', '}') gives {"a":{"a":0}} and Nested(2, '[', ']')
// gives [[0]]. A depth of 0 gives inner alone.
std::string Nested(std::size_t depth, char open, char close, const std::string& inner = "0") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"a\":") : std::string(1, open);
    text += inner;
    text += std::string(depth, close);
    return text;
}

} // namespace

TEST(JsonParse, TextsFromOutsideAreReadWithinTheLimitsOrRefusedAsFormatErrors) {
    const JsonLimits limits;
    struct Case {
        const char* name;
        std::string text;
        const char* refusal; // part of the message; null when the text is read
    };
    // The rows at MaxDepth and one above it pin the limit down from both sides. The unclosed one
    // is refused for its depth, not as broken JSON, so the depth has to be noticed before the end
    // of the text. The oversized row is valid JSON, two brackets more than MaxBytes, so only its
    // size can be the reason.
    const Case cases[] = {
        {"an answer", R"({"market":{"mkt":"en-US"},"images":[{"url":"/a.jpg"}]})", nullptr},
        {"arrays at the limit", Nested(limits.MaxDepth, '[', ']'), nullptr},
        {"objects at the limit", Nested(limits.MaxDepth, '{', '}'), nullptr},
        {"arrays one level deeper", Nested(limits.MaxDepth + 1, '[', ']'), "nested deeper"},
        {"objects one level deeper", Nested(limits.MaxDepth + 1, '{', '}'), "nested deeper"},
        // 1.2 MB that would end the process in whatever walked it.
        {"200 000 levels", Nested(200000, '[', ']'), "nested deeper"},
        {"200 000 levels never closed", std::string(200000, '['), "nested deeper"},
        {"deep inside a flat answer", R"({"images":[)" + Nested(1000, '[', ']') + "]}", "nested deeper"},
        {"larger than the limit", "[" + std::string(limits.MaxBytes, ' ') + "]", "larger than the limit"},
        {"no JSON", "<html><body>Service unavailable</body></html>", "no JSON"},
        {"empty", "", "no JSON"},
        {"cut short", R"({"images":[{"url":)", "no JSON"},
        {"trailing text", R"({"a":1} {"b":2})", "no JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refusal) {
            EXPECT_EQ(ParseJson<Json>(c.text), Json::parse(c.text));
            EXPECT_TRUE(TryParseJson<nlohmann::json>(c.text).has_value());
            continue;
        }
        try {
            ParseJson<Json>(c.text);
            // Reached only when nothing was thrown, meaning that a text meant to be refused was
            // read.
            ADD_FAILURE() << "read";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.refusal))) << qPrintable(e.Message());
        }
        EXPECT_FALSE(TryParseJson<nlohmann::json>(c.text).has_value());
    }
}

TEST(JsonParse, MemberOrderIsKeptAndTheLimitsAreTheCallers) {
    const Json read = ParseJson<Json>(R"({"z":1,"a":[2,3]})");
    // With sorted keys "a" would come first; the ordered type keeps the order of the text.
    EXPECT_EQ(read.begin().key(), "z");
    EXPECT_EQ(read.dump(), R"({"z":1,"a":[2,3]})");
    // Two levels and 16 bytes. "[[[1]]]" is short enough at 7 bytes but three levels deep; the
    // list of nine numbers has one level but 19 bytes. Each refusal thus tests one limit alone.
    const JsonLimits tight{2, 16};
    EXPECT_TRUE(TryParseJson<Json>("[[1]]", tight).has_value());
    EXPECT_FALSE(TryParseJson<Json>("[[[1]]]", tight).has_value());
    EXPECT_FALSE(TryParseJson<Json>("[1,2,3,4,5,6,7,8,9]", tight).has_value());
}
