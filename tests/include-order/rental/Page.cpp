// A rental unit reads the customer page's header through a header of its own.
#include "rental/Page.h"
