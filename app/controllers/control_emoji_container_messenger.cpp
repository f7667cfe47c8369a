#include "app/controllers/control_emoji_container_messenger.h"
