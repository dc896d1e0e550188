// The completion protocol's text work: request body, replies, streamed text and font height.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "tools/completion.h"

TEST(CompletionProtocol, RequestBodyEscapesByteByByteAsTheStoresDo) {
    EXPECT_EQ(CompletionRequestBody("a\"b\\c\n\t\r\b\f\x01\x1f", "\xE4\xB8\xAD\x7F end"),
              "{\"prefix\":\"a\\\"b\\\\c\\n\\t\\r\\u0008\\u000c\\u0001\\u001f\",\"suffix\":\"\xE4\xB8\xAD\x7F end\","
              "\"max_tokens\":32,\"stream\":true}");
}

TEST(CompletionProtocol, ContentFieldIsUnescapedToValidUtf8) {
    struct Case {
        const char* Json;
        const char* Content;
    } cases[] = {
        {"{\"content\":\"abc\"}", "abc"},
        {"{\"content\" : \"a\\\"b\\/c\\\\d\\n\\t\\x\"}", "a\"b/c\\d\n\tx"},
        {"{\"content\":\"\\u00e9\\u4E2D\\u0041\"}", "\xC3\xA9\xE4\xB8\xAD" "A"},
        // A surrogate pair is one character of four bytes; a lone half becomes U+FFFD.
        {"{\"content\":\"\\ud83d\\ude00!\"}", "\xF0\x9F\x98\x80!"},
        {"{\"content\":\"\\ud83dx\"}", "\xEF\xBF\xBDx"},
        {"{\"content\":\"\\ude00\\ud83d\"}", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"{\"content\":\"\\ud83d\\u0041\"}", "\xEF\xBF\xBD" "A"},
        {"{\"content\":\"ab\\u12", "ab12"},  // too few characters left: backslash and u dropped
        {"{\"content\":\"\\u004z\"}", "@"},  // other characters count as 0
        {"{\"content\":\"unterminated", "unterminated"},
        {"{\"content\":\"end\\", "end\\"},
        {"{\"other\":\"x\"}", ""},
        {"\"content\"", ""},  // too short
        {"{\"content\": 42}", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(ExtractContentField(c.Json)), Hex(c.Content)) << c.Json;
}

TEST(CompletionProtocol, SuggestionFromPlainAndStreamedReplies) {
    struct Case {
        std::string Reply;
        const char* Suggestion;
    } cases[] = {
        {"{\"content\":\"first\\nsecond\"}", "first"},
        {"{\"content\":\"first\\nsecond\",\"stopped_eos\":true}", "first\nsecond"},
        {"{\"content\":\"first\\nsecond\",\"stopped_word\": true}", "first\nsecond"},
        {"{\"stopped_eos\":false},{\"x\":true,\"content\":\"a\\nb\"}", "a"},  // true after the '}'
        {"{\"content\":\"\\nlater\",\"stopped_eos\":false}", ""},
        {"VYRSTREAM1\nfoo\n@@META@@{\"content\":\"foobar\"}", "foobar"},
        {"VYRSTREAM1\nfoo\nbar", "foo\nbar"},  // no marker: every byte after the magic
        {"VYRSTREAM1\nfoo\n@@META@@{}", ""},
        {"VYRSTREAM1\nab\xE4\xB8", "ab"},  // cut inside a character at the size limit
        {"VYRSTREAM1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CompletionSuggestionFromReply(c.Reply), c.Suggestion) << c.Reply;
}

TEST(CompletionProtocol, HealthNeedsStatus200AndQuotedOk) {
    EXPECT_TRUE(CompletionHealthAnswer(200, "{\"status\":\"ok\"}"));
    EXPECT_TRUE(CompletionHealthAnswer(200, "\"ok\"x"));
    EXPECT_TRUE(CompletionHealthAnswer(200, "\"ok\""));
    EXPECT_FALSE(CompletionHealthAnswer(200, "ok"));
    EXPECT_FALSE(CompletionHealthAnswer(503, "{\"status\":\"ok\"}"));
    EXPECT_FALSE(CompletionHealthAnswer(200, "{\"status\":ok}"));
    EXPECT_FALSE(CompletionHealthAnswer(0, ""));
}

TEST(CompletionProtocol, ContextIsTrimmedToWholeCharacters) {
    EXPECT_EQ(LeadingContinuationBytes("\x80\xBF" "abc"), 2u);
    EXPECT_EQ(LeadingContinuationBytes("\xE4\xB8\xAD"), 0u);
    struct Case {
        std::string Text;
        size_t Complete;
    } cases[] = {
        {"abc", 3}, {"ab\xE4\xB8\xAD", 5}, {"ab\xE4\xB8", 2}, {"ab\xE4", 2}, {"a\xF0\x9F\x98", 1},
        {"a\xF0\x9F\x98\x80", 5}, {"a\xC3", 1}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CompleteUtf8Length(c.Text.data(), c.Text.size()), c.Complete) << Hex(c.Text);
}

TEST(CompletionProtocol, InvalidUtf8BecomesReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string Text;
        std::string Valid;
    } cases[] = {
        {"plain \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "plain \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"a\xFF" "b", "a" + R + "b"},                // never a lead byte
        {"a\x80\xBF" "b", "a" + R + R + "b"},        // stray continuation bytes
        {"\xC0\xAF", R + R},                         // overlong two-byte form
        {"\xE0\x80\xAF", R + R + R},                 // overlong three-byte form
        {"\xED\xA0\x80", R + R + R},                 // a surrogate half
        {"\xF4\x90\x80\x80", R + R + R + R},         // past U+10FFFF
        {"\xE4\xB8x", R + "x"},                      // a cut sequence is one character
        {"\xF0\x9F\x98", R},                         // cut at the end
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(ValidUtf8(c.Text)), Hex(c.Valid)) << Hex(c.Text);
}

TEST(CompletionProtocol, PartialTextGrowsAndHoldsBackWhatMayChange) {
    std::string reply = "VYRSTREAM1\n";
    size_t posted = 0;
    std::string text;
    struct Step {
        const char* Added;
        bool Posts;
        const char* Text;
    } steps[] = {
        {"fo", true, "fo"},
        {"o\n@@", true, "foo"},           // "\n@@" may begin the marker: held back
        {"ME", false, ""},
        {"TA@@{\"content\":\"foobar\"}", false, ""},  // the marker: nothing new before it
    };
    for (const Step& s : steps) {
        reply += s.Added;
        EXPECT_EQ(NextCompletionPartial(reply, posted, text), s.Posts) << reply;
        if (s.Posts) {
            EXPECT_EQ(text, s.Text);
        }
    }
    // A character cut by the chunk waits for its last byte.
    std::string cut = "VYRSTREAM1\nx\xE4\xB8";
    posted = 0;
    ASSERT_TRUE(NextCompletionPartial(cut, posted, text));
    EXPECT_EQ(text, "x");
    cut += "\xAD";
    ASSERT_TRUE(NextCompletionPartial(cut, posted, text));
    EXPECT_EQ(text, "x\xE4\xB8\xAD");
    // Past what is shown, growth posts nothing more.
    std::string longReply = "VYRSTREAM1\n" + std::string(CompletionPartialShownLimit + 10, 'a');
    posted = 0;
    ASSERT_TRUE(NextCompletionPartial(longReply, posted, text));
    EXPECT_EQ(text.size(), CompletionPartialShownLimit);
    longReply += "more";
    EXPECT_FALSE(NextCompletionPartial(longReply, posted, text));
    EXPECT_FALSE(NextCompletionPartial("{\"content\":\"plain\"}", posted, text));
}

TEST(CompletionProtocol, GhostFontHeightFollowsDpiAndZoom) {
    struct Case {
        int Points, Zoom, Dpi, Height;
    } cases[] = {
        {11, 0, 96, -15},  {11, 0, 144, -22}, {11, 0, 192, -29}, {11, 2, 96, -17},
        {0, 0, 96, -15},   // no size: 11 points
        {10, -20, 96, -6}, // zoomed far out: the editor's 2-point floor, at least 6 px
    };
    for (const Case& c : cases)
        EXPECT_EQ(GhostFontHeight(c.Points, c.Zoom, c.Dpi), c.Height) << c.Points << " " << c.Zoom << " " << c.Dpi;
}
