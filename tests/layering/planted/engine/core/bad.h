#pragma once
// Planted for the layering check's own test: the engine may not know the game or its content.
#include "engine/core/component.h"
#include "game/level/game_manager.h"
#include "content/data/level_data.h"
