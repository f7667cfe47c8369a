#pragma once

// The outcome of a write is a value the screens read too: it lives with the models.
#include "app/models/write_outcome.h"
