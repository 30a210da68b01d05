// Planted for the layering check's own test: content may not know the application, nor
// reach it by climbing out of its folder.
#include "content/look/materials.h"
#include "app/game_app.h"
#include "../../app/console.h"
