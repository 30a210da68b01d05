/*
 * The scheme's number is the index into `panels`. It is read on each update, so a change of scheme
 * needs no call here.
 */
#include "content/ui/scheme_panels.h"

namespace content::ui {

void SchemePanels::OnUpdate() {
    const game::PlayerDriver* d = driver.get();
    if (!d)
        return;
    const int shown = int(d->scheme());
    for (int i = 0; i < int(panels.size()); ++i)
        if (panels[std::size_t(i)] && panels[std::size_t(i)]->activeSelf() != (i == shown))
            panels[std::size_t(i)]->SetActive(i == shown);
}

}  // namespace content::ui
