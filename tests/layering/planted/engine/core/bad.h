#pragma once
// Planted for the layering check's own test: the engine may not know the game.
#include "engine/core/component.h"
#include "game/level/game_manager.h"
