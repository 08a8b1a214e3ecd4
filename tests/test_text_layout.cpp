// Laying a text out in its box with a font where every character is 0.5 capitals wide; a text too big
// shrinks in steps of 8 %.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_layout.hpp"

namespace pf {
namespace {

// Checks how layoutText wraps, shrinks and stacks lines, and how much measuring it does, with this
// function standing in for a font. Each UTF-8 character counts 0.5 at size 1, continuation bytes
// being skipped, so a three-byte Chinese character is as wide as an "a". Widths can therefore be
// worked out by hand, and the linear-work test wraps the same function to count calls and bytes.
float characters(std::string_view s) {
    float n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) n += 0.5f;
    return n;
}

TEST(TextLayout, WrapsAtSpacesThenShrinksUntilEveryLineFits) {
    struct Case {
        const char* name;
        std::string text;
        float size;
        Vec2 box;
        std::vector<std::string> lines;
        // The size expected back, where `size` is the one asked for.
        float size_;
        bool fits;
    };
    // "tap to close" is 12 characters, 6 wide: a box of 5.4 gives 5.4 / 6 = 0.9 on one line. The
    // other shrunk sizes are powers of 0.92: 0.92^4 = 0.7164, and 0.92^5 = 0.6591 brings the 6
    // wide word to 3.95 in a box of 4.
    const Case cases[] = {
        {"no box: one line as it comes", "tap to close it now", 1, {}, {"tap to close it now"}, 1, true},
        {"fits as it is", "tap to close", 1, {6, 2}, {"tap to close"}, 1, true},
        {"a little long: one line, smaller", "tap to close", 1, {5.4f, 2}, {"tap to close"}, 0.9f, true},
        {"wrapped at spaces", "aaaa bbbb cccc", 1, {5, 5}, {"aaaa bbbb", "cccc"}, 1, true},
        {"a line break kept", "aa\nbb", 1, {5, 5}, {"aa", "bb"}, 1, true},
        {"two lines too tall: smaller", "aaaa bbbb cccc dddd", 1, {5, 2.4f}, {"aaaa bbbb", "cccc dddd"}, 0.7164f, true},
        {"a word wider than the box: smaller", "aaaaaaaaaaaa", 1, {4, 2}, {"aaaaaaaaaaaa"}, 0.6591f, true},
        {"never below the smallest share", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 1, {4, 2}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, 0.4f, false},
        {"Chinese breaks between characters", "无法打开商店页面", 1, {2.5f, 5}, {"无法打开商", "店页面"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLines t = layoutText(c.text, c.size, c.box, characters);
        EXPECT_EQ(t.lines, c.lines);
        // A text that never fits stops near 0.4, between steps such as 0.434 and 0.3996, hence the
        // wider tolerance.
        EXPECT_NEAR(t.size, c.size_, c.fits ? 0.002f : 0.05f);
        EXPECT_EQ(t.fits, c.fits);
    }
}

// A translation of many words lays out in work linear in its length: each word is measured about once, not the
// whole growing line again for each word at each size tried.
TEST(TextLayout, ALongTextIsMeasuredInLinearWork) {
    struct Case {
        const char* what;
        std::size_t words;
        Vec2 box;
    };
    const Case cases[] = {{"narrow lines", 20000, {8, 3}}, {"wide lines", 20000, {200, 3}}, {"no box", 20000, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (std::size_t i = 0; i < c.words; ++i) text += i % 7 ? "ab " : "abcdefgh ";
        // Both are needed: few calls could still measure very long pieces, and short pieces could
        // be measured too many times.
        std::size_t calls = 0, measured = 0;
        auto counting = [&](std::string_view s) {
            ++calls;
            measured += s.size();
            return characters(s);
        };
        layoutText(text, 1, c.box, counting);
        EXPECT_LT(calls, 3 * c.words);
        // The text is 77148 bytes, so the limit is about 1.5 million; measuring the whole growing
        // line for each word without a box would take hundreds of millions.
        EXPECT_LT(measured, 20 * text.size());
    }
    std::size_t measured = 0;
    layoutText(std::string(1 << 20, 'w'), 1, {8, 3}, [&](std::string_view s) {
        measured += s.size();
        return characters(s);
    });
    // Less than four passes over the word. Shrinking to 0.4 takes about 11 steps, so measuring it
    // afresh at each would break this.
    EXPECT_LT(measured, 4u << 20) << "one word of a megabyte";
}

TEST(TextLayout, LinesStackAroundTheBoxCentre) {
    // One word is 2 wide and two are 4.5, so a width of 2.5 gives three lines, with the middle one
    // at 0 and y growing upwards.
    TextLines t = layoutText("aaaa bbbb cccc", 1, {2.5f, 10}, characters);
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_FLOAT_EQ(t.lineY(0), kLineSpacing);
    EXPECT_FLOAT_EQ(t.lineY(1), 0);
    EXPECT_FLOAT_EQ(t.lineY(2), -kLineSpacing);
}

TEST(TextLayout, RightToLeftScriptsAreKnown) {
    EXPECT_TRUE(rightToLeft("المس للإغلاق"));
    EXPECT_TRUE(rightToLeft("לחץ כדי לסגור"));
    EXPECT_FALSE(rightToLeft("Tap to close"));
    EXPECT_FALSE(rightToLeft("点按关闭"));
    // 0xD8 opens a two-byte Arabic letter, but the string ends there.
    EXPECT_FALSE(rightToLeft("\xD8"));  // a broken character is not a letter
}

}  // namespace
}  // namespace pf
