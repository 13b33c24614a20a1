// A page's own unit reads its header.
#include "catalogue/UCustomerPage.h"
