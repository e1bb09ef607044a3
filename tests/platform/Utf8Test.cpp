/*
 * Checks how UTF-8 text is validated, counted and cleaned, using one table of well-formed and
 * malformed inputs.
 */
#include <gtest/gtest.h>

#include "platform/Utf8.h"

TEST(Utf8Test, WellFormedAndMalformedText) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
        // Each byte that belongs to no valid character counts as one: the lone lead byte after
        // "Zo" makes 3, and the three bytes of a surrogate half make 3 rather than 1.
        size_t characters;
    } cases[] = {
        {"empty", "", true, 0},
        {"ascii", "Player001", true, 9},
        {"two, three and four bytes", "ë€\xF0\x9F\x9A\x9A", true, 3},
        {"highest character", "\xF4\x8F\xBF\xBF", true, 1},
        {"half of a two-byte letter", "Zo\xC3", false, 3},
        {"stray continuation byte", "\x80" "a", false, 2},
        {"overlong slash", "\xC0\xAF", false, 2},
        {"overlong three-byte", "\xE0\x80\xAF", false, 3},
        {"surrogate half", "\xED\xA0\x80", false, 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 4},
        {"invalid lead byte", "\xFF", false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.name;
        EXPECT_EQ(Utf8::CharacterCount(c.text), c.characters) << c.name;
        // Cleaning must give valid text even for the malformed rows; which characters remain is
        // not checked here.
        EXPECT_TRUE(Utf8::IsValid(Utf8::Cleaned(c.text, 100))) << c.name;
    }
}
