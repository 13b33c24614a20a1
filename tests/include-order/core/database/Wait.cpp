// The database layer reads the core's header through angle brackets.
#include <core/Messages.h>
