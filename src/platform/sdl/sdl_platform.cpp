// Placeholder until the SDL2 platform lands; replaced wholesale.
#include "platform/platform.h"
