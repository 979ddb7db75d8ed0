#pragma once

// The procedures a plug-in gives the host in its effect description.

#include "AAX.h"

class AAX_IEffectParameters;
class AAX_IEffectGUI;

// Creation procedures: each answers a new object with one reference, which the host releases.
typedef AAX_IEffectParameters* (*AAX_CCreateEffectParametersProc)();
typedef AAX_IEffectGUI* (*AAX_CCreateEffectGUIProc)();

// A generic procedure pointer as stored by a description; cast back by procedure id.
typedef void (*AAX_CProcPtr)();

// The render procedure, run on the host's audio thread. The host passes the field blocks of one
// or more instances, [instancesBegin, instancesEnd): each block is an array with one pointer per
// field index declared by the algorithm component.
typedef void (*AAX_CProcessProc)(void** const* instancesBegin, void** const* instancesEnd);
// Optional procedures of a component; none is used by this interface's hosts yet.
typedef int32_t (*AAX_CInstanceInitProc)(void** instance, int32_t action);
typedef int32_t (*AAX_CBackgroundProc)();
