// Motion blur, until the blur pool is built: requests leave no copy.
#include "G_MotionBlur.h"

void G_MotionBlur_New(G_MotionBlur_Request*) {}
