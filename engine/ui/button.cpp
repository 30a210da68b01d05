#include "engine/ui/button.h"

namespace engine {

bool Button::CanClick() const {
    return interactable_ && isActiveAndEnabled();
}

bool Button::Click() {
    if (!CanClick())
        return false;
    onClick_.Invoke();  // may free this button: nothing after it touches members
    return true;
}

}  // namespace engine
