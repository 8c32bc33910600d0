// Game code reaching inside the engine: the build must refuse it.
#include "platform/store/sqlite_handles.h"
