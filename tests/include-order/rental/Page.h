#pragma once
#include "catalogue/UCustomerPage.h"
