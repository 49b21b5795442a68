#pragma once
// The menu command numbers of the file commands (the frame's menu sends
// them to the active file window).
#include "platform/win/windef.h"

enum : UINT {
    CM_DELETE = 201,
    CM_COPY = 202,
    CM_MOVE = 203,
    CM_RENAME = 204,
    CM_VIEW = 205,
    CM_LOGDISK = 206,
    CM_TREE = 207,
    CM_MAKEDIR = 208,
    CM_RUN = 209,
    CM_FONT = 210,
    CM_ATTR = 211,
    CM_TIME = 212,
    CM_PACK = 213,
    CM_UNPACK = 214,
};
