/*
 * Copies the current vehicle's texts on each update, so browsing needs no call here.
 */
#include "content/ui/showroom_label.h"

#include "engine/ui/text.h"
#include "game/garage/main_menu.h"

namespace content::ui {

void ShowroomLabel::OnUpdate() {
    const game::MainMenu* menu = game::MainMenu::Instance(engine());
    if (!menu)
        return;
    // A negative index becomes a huge unsigned value, which the size checks below reject.
    const std::size_t i = std::size_t(menu->currentIndex);
    if (nameLabel && i < names.size())
        nameLabel->text = names[i];
    if (blurbLabel && i < blurbs.size())
        blurbLabel->text = blurbs[i];
}

}  // namespace content::ui
