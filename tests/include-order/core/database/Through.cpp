// The database layer reads the core's header by a path that goes up again.
#include "core/database/../Messages.h"
