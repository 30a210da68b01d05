#pragma once
// Lays out the UI children of its object in rows: each child's UiRect is placed in a
// cell of `cellSize`, `columns` per row, from the top-left, `spacing` apart. Runs after
// every update, so items created or destroyed during the frame are placed before drawing.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace content::ui {

class GridLayout : public engine::Component {
  public:
    int columns = 4;                        // cells per row. Default 4.
    int portraitColumns = 0;                // cells per row on a portrait screen; 0: columns
    engine::Vec2 cellSize{140.0f, 140.0f};  // design px
    engine::Vec2 spacing{20.0f, 20.0f};     // design px between cells
    void OnLateUpdate() override;
    void Arrange();
};

}  // namespace content::ui
