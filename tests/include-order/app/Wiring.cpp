// The wiring may read every page.
#include "catalogue/UCustomerPage.h"
#include "rental/ULendsPage.h"
