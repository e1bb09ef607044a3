// The lid of the delivery bag on the motorbike.
#pragma once

#include "delivery/AutoClosingContainer.h"

class PizzaBagLid : public AutoClosingContainer {};
