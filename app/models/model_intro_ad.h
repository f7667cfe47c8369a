#pragma once

#include "app/models/model_advertisement.h"

// An intro image, intro video or main audio advertisement.
using ModelIntroAd = ModelAdvertisement<0>;
