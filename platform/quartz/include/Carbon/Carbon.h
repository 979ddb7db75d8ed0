#pragma once
// Umbrella header: the part of the old toolbox that the system uses (shapes).

#include <ApplicationServices/ApplicationServices.h>
#include <HIToolbox/HIShape.h>
