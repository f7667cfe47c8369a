#pragma once

#include "app/models/model_advertisement.h"

// A banner of a screen or of a channel's player bar; shown 5 s unless the server says.
using ModelSubBanner = ModelAdvertisement<5>;
