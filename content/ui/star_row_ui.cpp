/*
 * Builds a row object holding a rect, a StarRow component and one icon per star, then stores each
 * icon's image in `Stars` so the component can reach it by index. The caller gets the component
 * back.
 */
#include "content/ui/star_row_ui.h"

#include "content/look/icons_star.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/shared/star_row.h"

namespace content::ui {

game::StarRow& BuildStarRow(engine::Scene& scene, engine::Transform* parent, std::string name,
                            const Place& place, float star, float pitch) {
    // Done first, because the icons below are created with one of these sprites.
    look::RegisterStarIcons(scene.engine());
    auto& row = scene.CreateObject(std::move(name), parent);
    auto& rect = row.AddComponent<engine::UiRect>();
    rect.SetAnchor(place.anchor);
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    auto& stars = row.AddComponent<game::StarRow>();
    stars.earnedSprite = look::kStarEarnedSprite;
    stars.missedSprite = look::kStarMissedSprite;
    for (int i = 0; i < game::StarRow::kStars; ++i) {
        // Centres the icons on the row's middle: three stars at a pitch of 100 would sit at -100,
        // 0 and 100.
        const float x = (float(i) - float(game::StarRow::kStars - 1) * 0.5f) * pitch;
        auto& icon = Icon(scene, &row.transform(), "Star" + std::to_string(i),
                          {{0.5f, 0.5f}, {x, 0}, {star, star}}, look::kStarMissedSprite);
        stars.Stars[std::size_t(i)] = icon.GetComponent<engine::Image>();
    }
    return stars;
}

}  // namespace content::ui
