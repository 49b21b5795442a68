#pragma once
// Drawing: device contexts, brushes and pens, fonts and text.
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
