// The catalogue reads a page of the rental folder above it through a macro.
#define SHOWN_PAGE "rental/ULendsPage.h"
#include SHOWN_PAGE
