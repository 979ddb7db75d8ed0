#pragma once

#include <AppKit/NSOpenGLContext.h>
#include <AppKit/NSOpenGLPixelFormat.h>
