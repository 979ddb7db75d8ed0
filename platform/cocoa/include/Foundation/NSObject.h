#pragma once

// NSObject comes from the object run-time; Foundation adds the thread-aimed sends of NSThread.h.

#include <Foundation/NSObjCRuntime.h>
#include <objc/NSObject.h>
