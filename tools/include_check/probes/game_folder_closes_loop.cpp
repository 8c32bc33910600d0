// A plot that calls the player and the interface again, as it once did: each include closes a
// loop with a folder that includes garden/, and must be refused.
#include "player/player_controller.h"
#include "ui/ui_manager.h"
