// Planted for the layering check's own test: the game may not know its content, the
// application or SDL.
#include "engine/core/component.h"
#include "content/scenes/level_builder.h"
#include "app/console.h"
#include <SDL2/SDL.h>
#include <vector>
