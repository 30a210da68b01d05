/*
 * Places the children in child order, turning a running count into a row and a column. No position
 * is cached: the whole grid is worked out again on each late update.
 */
#include "content/ui/grid_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/ui_rect.h"

namespace content::ui {

void GridLayout::OnLateUpdate() {
    Arrange();
}

void GridLayout::Arrange() {
    // The count chosen here divides below, so `columns` must not be 0 when it is the one used.
    const int perRow =
        portraitColumns > 0 && engine::DesignScreen::Of(engine()).Portrait() ? portraitColumns : columns;
    int i = 0;
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& obj = child->gameObject();
        // Skipped children do not advance `i`, so they leave no gap.
        if (obj.isPendingDestroy())
            continue;
        auto* rect = obj.GetComponent<engine::UiRect>();
        if (!rect)
            continue;
        // With 4 per row, i = 5 gives row 1, col 1: at the default sizes, (160, 160).
        const int row = i / perRow, col = i % perRow;
        rect->SetAnchor({0.0f, 0.0f});
        rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = {float(col) * (cellSize.x + spacing.x),
                                  float(row) * (cellSize.y + spacing.y)};
        rect->sizeDelta = cellSize;
        ++i;
    }
}

}  // namespace content::ui
