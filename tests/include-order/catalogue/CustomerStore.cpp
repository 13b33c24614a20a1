// Another unit of the page's own folder reads the page's header.
#include "catalogue/UCustomerPage.h"
