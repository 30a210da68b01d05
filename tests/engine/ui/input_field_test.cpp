/*
 * Checks that a text field turns arbitrary typed bytes into valid text, keeps to its character
 * limit, and reports the finished text to its listeners. Each test builds a field in its own
 * engine, feeds it through `Type` or `SetText`, and compares the stored text with the number of
 * code points. `Type` returns how many characters it accepted, which can be fewer than it was
 * given. Limits and deletion work on code points, not bytes, so neither leaves part of a sequence
 * behind.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/utf8.h"

namespace {

using namespace std::string_view_literals;

// The garage's player-name field.
struct NameField {
    // The engine comes first because the object and its field are created inside it and refer to
    // it.
    engine::Engine e;
    engine::GameObject& obj = e.scenes().active().CreateObject("PlayerName");
    engine::InputField& field = obj.AddComponent<engine::InputField>();
};

TEST(InputField, TypingKeepsOnlyWellFormedCharactersTheRuleAllows) {
    struct Case {
        const char* reason;
        bool nameRule;  // LettersDigitsSpaceHyphen, else any character
        // A view carries its own length, so with the `sv` suffix the case containing a NUL reaches
        // the field whole. A plain C string would end at that byte.
        std::string_view typed;
        std::string expected;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: `"\x85B"`
    // would be read as one escape, not as a byte followed by the letter B.
    const std::vector<Case> cases = {
        {"plain text", false, "Ana", "Ana"},
        {"C0 controls, NUL and DEL", false,
         "A\tB\nC\rD\0E\x7F"
         "F\x1B[2J"sv,
         "ABCDEF[2J"},
        {"C1 controls, encoded", false,
         "A\xC2\x85"
         "B\xC2\x9F"
         "C",
         "ABC"},
        {"first code point past C1 stays", false, "\xC2\xA0", "\xC2\xA0"},
        {"a stray continuation byte and bytes that are never UTF-8", false,
         "A\x80"
         "B\xFF\xFE"
         "C",
         "ABC"},
        {"overlong slash and overlong NUL", false,
         "A\xC0\xAF"
         "B\xC0\x80"
         "C",
         "ABC"},
        {"a surrogate half", false,
         "A\xED\xA0\x80"
         "B",
         "AB"},
        {"past U+10FFFF", false,
         "A\xF4\x90\x80\x80"
         "B",
         "AB"},
        {"a sequence cut short, then text", false,
         "Jos\xC3"
         "e",
         "Jose"},
        {"a sequence cut off at the end", false, "Zo\xC3", "Zo"},
        {"non-Latin scripts and emoji when any character goes", false,
         "\xE6\x97\xA5\xF0\x9F\x98\x80", "\xE6\x97\xA5\xF0\x9F\x98\x80"},
        {"name rule: punctuation dropped", true, "Max_Power!", "MaxPower"},
        {"name rule: accents, hyphen, space and digits kept", true, "Zo\xC3\xAB-Ann 2",
         "Zo\xC3\xAB-Ann 2"},
        {"name rule: multiplication sign, CJK and emoji dropped", true,
         "A\xC3\x97"
         "B\xE6\x97\xA5\xF0\x9F\x98\x80",
         "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        NameField f;
        if (c.nameRule)
            f.field.characterRule = engine::InputField::LettersDigitsSpaceHyphen;
        // After a bad sequence, reading resumes at the first byte that cannot belong to it. In the
        // cut-short case C3 needs a continuation byte but meets "e", so only C3 is dropped and
        // "Jose" remains.
        f.field.Type(c.typed);
        EXPECT_EQ(f.field.text(), c.expected);
        // The count must match code points, not bytes: the accented name "Zo\xC3\xAB-Ann 2" takes
        // 10 bytes but counts as 9.
        EXPECT_EQ(f.field.characterCount(), engine::utf8::CountCodePoints(c.expected));
    }
}

TEST(InputField, LimitCountsCodePointsAcrossTypingAndSetText) {
    NameField f;
    f.field.characterLimit = 10;
    EXPECT_EQ(f.field.Type("Abcdefgh"), 8u);
    // Eight places are taken, so "i" and "j" fit, and "k" and "l" are refused. The overflow is cut
    // off; the input is not rejected as a whole.
    EXPECT_EQ(f.field.Type("ijkl"), 2u);
    EXPECT_EQ(f.field.text(), "Abcdefghij");
    EXPECT_EQ(f.field.Type("m"), 0u);

    // Twelve two-byte letters: ten fit, though that is twenty bytes.
    f.field.SetText(
        "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
        "\xC3\x89\xC3\x89\xC3\x89");
    // `SetText` obeys the same limit as typing and keeps the first ten letters.
    EXPECT_EQ(f.field.characterCount(), 10u);
    EXPECT_EQ(f.field.text().size(), 20u);
    // Deleting makes room for one more, whatever its length in bytes.
    EXPECT_TRUE(f.field.Backspace());
    // Nine letters are left after the deletion. The four-byte emoji takes the tenth place and "Z"
    // is refused, so one character is accepted.
    EXPECT_EQ(f.field.Type("\xF0\x9F\x98\x80"
                           "Z"),
              1u);
    EXPECT_EQ(f.field.characterCount(), 10u);
    EXPECT_TRUE(engine::utf8::IsValid(f.field.text()));
}

TEST(InputField, MegabyteOfRandomBytesLeavesValidPrintableText) {
    // The seed is fixed and `mt19937` is specified by the standard, so every run gets the same
    // bytes and a failure can be repeated.
    std::mt19937 rng(20240611);
    std::string junk(1 << 20, '\0');
    for (char& c : junk)
        c = static_cast<char>(rng() & 0xFF);

    // A limit of 0 means no limit, so the first pass puts the whole megabyte through the filter
    // and the second stops early.
    for (int limit : {0, 10}) {
        SCOPED_TRACE(limit);
        NameField f;
        f.field.characterLimit = limit;
        f.field.Type(junk);
        // Ends the test on invalid text, since decoding it below would tell nothing about the
        // characters.
        ASSERT_TRUE(engine::utf8::IsValid(f.field.text()));
        const std::u32string typed = engine::utf8::Decode(f.field.text());
        EXPECT_EQ(typed.size(), f.field.characterCount());
        for (char32_t c : typed)
            EXPECT_FALSE(engine::InputField::IsControlCharacter(c)) << uint32_t(c);
        if (limit > 0) {
            EXPECT_EQ(f.field.characterCount(), 10u);
        } else {
            // The 95 printable ASCII values out of 256 alone give about 389,000 characters in
            // 1,048,576 bytes, so this bound leaves plenty of room. It catches a filter that
            // passes the checks above by dropping nearly everything.
            EXPECT_GT(f.field.characterCount(), 100'000u) << "most random bytes are printable";
        }
    }
}

TEST(InputField, MegabyteLineStopsAtTheLimit) {
    NameField f;
    f.field.characterLimit = 10;
    // The result counts accepted characters, so it is 10 although a million were offered.
    EXPECT_EQ(f.field.Type(std::string(1 << 20, 'a')), 10u);
    EXPECT_EQ(f.field.text(), "aaaaaaaaaa");
}

TEST(InputField, InactiveOrDisabledFieldIgnoresTheKeyboard) {
    struct Case {
        const char* reason;
        std::function<void(NameField&)> arrange;
    };
    const std::vector<Case> cases = {
        {"object inactive", [](NameField& f) { f.obj.SetActive(false); }},
        {"component disabled", [](NameField& f) { f.field.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        NameField f;
        // The text and the listener are set while the field still works, so there is something to
        // delete and someone to notify if the field wrongly reacts.
        f.field.SetText("Kim");
        int ended = 0;
        f.field.onEndEdit().AddWiredListener([&ended](const std::string&) { ++ended; });
        c.arrange(f);
        EXPECT_EQ(f.field.Type("x"), 0u);
        EXPECT_FALSE(f.field.Backspace());
        // A refused edit returns false and must not notify, which the counter below confirms.
        EXPECT_FALSE(f.field.EndEdit());
        EXPECT_EQ(f.field.text(), "Kim");
        EXPECT_EQ(ended, 0);
    }
}

TEST(InputField, EndEditGivesEveryListenerTheFinalText) {
    NameField f;
    std::vector<std::string> seen;
    // The wired listener saves the name and clears the field; the run-time one, bound
    // later by the garage, still gets the name as it was when the edit ended.
    f.field.onEndEdit().AddWiredListener([&](const std::string& name) {
        seen.push_back("saved " + name);
        // Clears the field while its listeners are still being called. The next one can only see
        // "Kim" if the text passed on is separate from the field's live text.
        f.field.SetText("");
    });
    f.field.onEndEdit().AddListener(
        [&](const std::string& name) { seen.push_back("old " + name); });
    // Takes away "old" and leaves the wired listener in place, as rebinding does for buttons.
    f.field.onEndEdit().RemoveAllListeners();
    f.field.onEndEdit().AddListener(
        [&](const std::string& name) { seen.push_back("shown " + name); });
    f.field.Type("Kim");

    EXPECT_TRUE(f.field.EndEdit());
    EXPECT_EQ(seen, (std::vector<std::string>{"saved Kim", "shown Kim"}));
    EXPECT_EQ(f.field.text(), "");
}

TEST(InputField, LabelShowsTheTextAndBackspaceRemovesWholeCharacters) {
    NameField f;
    auto& label = f.obj.AddComponent<engine::Text>();
    // From here on the field writes its text to the label on each change, with no tick needed in
    // between.
    f.field.textComponent = &label;
    f.field.SetText("Zo\xC3\xAB");
    EXPECT_EQ(label.text, "Zo\xC3\xAB");
    // The last letter is two bytes, C3 AB, and both must go. Removing one byte would leave invalid
    // text in the field and on the label.
    EXPECT_TRUE(f.field.Backspace());
    EXPECT_EQ(label.text, "Zo");
    EXPECT_EQ(f.field.characterCount(), 2u);
}

}  // namespace
