/*
 * Keeps a filtered UTF-8 string together with its code point count. SetText and Type both go
 * through Append, so the same filter and limit apply, and each change is then copied to the label
 * by ShowText.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/utf8.h"

namespace engine {

bool InputField::LettersDigitsSpaceHyphen(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'))
        return true;
    if (c == U' ' || c == U'-')
        return true;
    // The two code points left out are the multiplication and division signs, which sit among the
    // letters.
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

bool InputField::IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void InputField::SetText(std::string_view text) {
    text_.clear();
    // Reset before Append, which measures the limit against this count.
    count_ = 0;
    Append(text);
    ShowText();
}

std::size_t InputField::Type(std::string_view bytes) {
    if (!isActiveAndEnabled())
        return 0;
    const std::size_t taken = Append(bytes);
    if (taken > 0)
        ShowText();
    return taken;
}

bool InputField::Backspace() {
    if (!isActiveAndEnabled() || !utf8::PopBack(text_))
        return false;
    --count_;
    ShowText();
    return true;
}

bool InputField::EndEdit() {
    if (!isActiveAndEnabled())
        return false;
    // A copy: a listener may change the text or free the field.
    const std::string finalText = text_;
    onEndEdit_.Invoke(finalText);
    return true;
}

std::size_t InputField::Append(std::string_view bytes) {
    const bool limited = characterLimit > 0;
    // A negative limit wraps to a huge value here, but it is not compared because limited is then
    // false.
    const auto limit = static_cast<std::size_t>(characterLimit);
    std::size_t taken = 0;
    while (!bytes.empty() && !(limited && count_ >= limit)) {
        const utf8::DecodeStep step = utf8::DecodeFirst(bytes);
        // Consumed before the checks, so rejected input cannot stall the loop. With a limit of 3,
        // "a\tbcd" loses the tab, takes a, b and c, and stops before d.
        bytes.remove_prefix(step.length);
        if (!step.valid || IsControlCharacter(step.codePoint))
            continue;
        if (characterRule && !characterRule(step.codePoint))
            continue;
        utf8::Append(text_, step.codePoint);
        ++count_;
        ++taken;
    }
    return taken;
}

void InputField::ShowText() {
    if (Text* label = textComponent.get())
        label->text = text_;
}

}  // namespace engine
