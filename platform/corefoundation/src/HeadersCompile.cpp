#include <CoreFoundation/CoreFoundation.h>
#include <CoreFoundation/OrvexCFClock.h>
#include <CoreFoundation/OrvexCFObject.h>
