#pragma once
// A one-line text input: the player's name in the garage, for instance. The window feeds
// it the text the player types (SDL text-input events, UTF-8) through Type() and ends the
// edit with EndEdit() (Enter, or a click elsewhere).
//
// What gets in: Type() appends bytes one code point at a time and drops
//   - invalid UTF-8 (overlong forms, surrogates, > U+10FFFF, stray or missing
//     continuation bytes, a sequence cut off at the end), see utf8.h;
//   - control characters: C0 (U+0000..U+001F, so also tab and newlines), DEL (U+007F)
//     and C1 (U+0080..U+009F);
//   - characters that characterRule rejects;
// and stops at characterLimit code points. SetText() applies the same rules, so text()
// is always valid UTF-8 that the player could have typed.
//
// An inactive or disabled field (object not active in the hierarchy, component disabled)
// ignores Type(), Backspace() and EndEdit(). SetText() works on any field.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class InputField : public Component {
  public:
    using CharacterRule = std::function<bool(char32_t)>;

    // Most code points the text may hold; 0 or less: no limit. Default 0. Applies to
    // later typing and SetText; lowering it does not cut the current text.
    int characterLimit = 0;
    // Which characters may be typed (after the control characters are gone). Empty (the
    // default): any. Preset: LettersDigitsSpaceHyphen.
    CharacterRule characterRule;
    // The label that shows the text; kept equal to text() on every change. Default none.
    Ref<Text> textComponent;

    // Preset rule for names: ASCII letters and digits, the letters of Latin-1 and Latin
    // Extended-A/B (U+00C0..U+024F without U+00D7 and U+00F7), space and '-'.
    static bool LettersDigitsSpaceHyphen(char32_t c);
    // True for C0, DEL and C1 control characters.
    static bool IsControlCharacter(char32_t c);

    const std::string& text() const { return text_; }
    // Number of code points in text().
    std::size_t characterCount() const { return count_; }

    // Replaces the text, filtered as described above; runs no listeners.
    void SetText(std::string_view text);
    // Appends typed bytes, filtered; returns how many code points were taken.
    std::size_t Type(std::string_view bytes);
    // Removes the last code point; false when there was none or the field is inactive.
    bool Backspace();
    // Runs the end-of-edit listeners with the final text (see ui_event.h: wired ones,
    // then run-time ones). False, and nothing runs, when the field is inactive.
    bool EndEdit();
    UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  private:
    std::size_t Append(std::string_view bytes);
    void ShowText();

    std::string text_;
    std::size_t count_ = 0;
    UiEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
