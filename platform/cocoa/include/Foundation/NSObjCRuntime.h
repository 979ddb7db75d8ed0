/*
 * Foundation's basic scalar types, and the index meaning "not found".
 */
#pragma once

#include <objc/runtime.h>

typedef long NSInteger;
typedef unsigned long NSUInteger;
typedef unsigned short unichar;

#define NSNotFound ((NSInteger)0x7fffffffffffffffL)

typedef double NSTimeInterval;
