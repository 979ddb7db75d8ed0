#pragma once

// Result codes of the plug-in interface. 0 is success; every error is negative.

#include "AAX.h"

constexpr AAX_Result AAX_SUCCESS = 0;
constexpr AAX_Result AAX_ERROR_INVALID_PARAMETER_ID = -20001;
constexpr AAX_Result AAX_ERROR_INVALID_STRING_CONVERSION = -20002;
constexpr AAX_Result AAX_ERROR_NULL_OBJECT = -20004;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_INDEX = -20006;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_ID = -20007;
constexpr AAX_Result AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008;
constexpr AAX_Result AAX_ERROR_UNIMPLEMENTED = -20009;
// The data of a chunk given to a plug-in does not hold what its format requires.
constexpr AAX_Result AAX_ERROR_MALFORMED_CHUNK = -20010;
// A packet for a field that is not private data of the instance, or larger than the field.
constexpr AAX_Result AAX_ERROR_INVALID_FIELD_INDEX = -20011;
// An exception escaped from a plug-in entry point.
constexpr AAX_Result AAX_ERROR_UNEXPECTED = int32_t(0x8000FFFFu);
// Answered by ACFCanUnloadNow while objects of the plug-in are alive.
constexpr AAX_Result AAX_RESULT_BUSY = 1;
