// A game folder reaching up the game's layers: the check must refuse app/ and guide/.
#include "analytics/analytics.h"
#include "app/options.h"
#include "common/names.h"
#include "guide/first_loop_guide.h"
