#pragma once

// Standard folders. Only the user's Library folder exists here: $XDG_CONFIG_HOME when that is an
// absolute path, else $HOME/.config when $HOME is absolute; without either there is none. The
// paths given are absolute (never "~"), whatever expandTilde says. Any thread.

#include <Foundation/NSArray.h>
#include <Foundation/NSObjCRuntime.h>

typedef NSUInteger NSSearchPathDirectory;
enum : NSSearchPathDirectory
{
    NSLibraryDirectory = 5
};

typedef NSUInteger NSSearchPathDomainMask;
enum : NSSearchPathDomainMask
{
    NSUserDomainMask = 1
};

// An autoreleased array of NSString paths, empty when none exists.
NSArray* NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                             NSSearchPathDomainMask domainMask, BOOL expandTilde);
