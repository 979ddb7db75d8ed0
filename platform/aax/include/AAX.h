#pragma once

// Basic types and constants of the plug-in interface shared by hosts and plug-ins. Every value
// that crosses the interface is a fixed-width integer, a float or double, a zero-terminated text
// or a pointer to one of the interfaces declared beside this file.

#include <stdint.h>

typedef int32_t AAX_Result;
typedef uint32_t AAX_CTypeID;
typedef uint8_t AAX_CBoolean;
typedef int32_t AAX_CFieldIndex;
typedef int32_t AAX_CProcPtrID;
typedef int32_t AAX_CSelector;
typedef double AAX_CSampleRate;
// A parameter identifier: a zero-terminated text owned by the caller.
typedef const char* AAX_CParamID;

// A four-character code, first character in the most significant byte.
constexpr AAX_CTypeID AAX_FourCC(char a, char b, char c, char d)
{
    return (AAX_CTypeID(uint8_t(a)) << 24) | (AAX_CTypeID(uint8_t(b)) << 16) |
           (AAX_CTypeID(uint8_t(c)) << 8) | AAX_CTypeID(uint8_t(d));
}

// Size in pixels, vertical first.
struct AAX_Point
{
    float vert;
    float horz;
};

// Stem formats: a format index in the high 16 bits, the channel count in the low 16 bits.
typedef int32_t AAX_EStemFormat;
constexpr AAX_EStemFormat AAX_eStemFormat_Mono = 0x00000001;
constexpr AAX_EStemFormat AAX_eStemFormat_Stereo = 0x00010002;
constexpr AAX_EStemFormat AAX_eStemFormat_LCR = 0x00020003;
constexpr AAX_EStemFormat AAX_eStemFormat_Quad = 0x00040004;
constexpr AAX_EStemFormat AAX_eStemFormat_5_0 = 0x00050005;
constexpr AAX_EStemFormat AAX_eStemFormat_5_1 = 0x00060006;
constexpr AAX_EStemFormat AAX_eStemFormat_None = int32_t(0xFF9C0000u);

constexpr int32_t AAX_StemFormatChannelCount(AAX_EStemFormat format)
{
    return format == AAX_eStemFormat_None ? 0 : int32_t(uint32_t(format) & 0xFFFFu);
}

// Component properties.
typedef int32_t AAX_EProperty;
constexpr AAX_EProperty AAX_eProperty_ManufacturerID = 11;
constexpr AAX_EProperty AAX_eProperty_ProductID = 12;
constexpr AAX_EProperty AAX_eProperty_PlugInID_Native = 13;
constexpr AAX_EProperty AAX_eProperty_InputStemFormat = 51;
constexpr AAX_EProperty AAX_eProperty_OutputStemFormat = 52;
constexpr AAX_EProperty AAX_eProperty_CanBypass = 60;

// Options of a private data field.
constexpr uint32_t AAX_ePrivateDataOptions_Default = 1;

// MIDI node kinds.
typedef int32_t AAX_EMIDINodeType;
constexpr AAX_EMIDINodeType AAX_eMIDINodeType_LocalInput = 0;
constexpr AAX_EMIDINodeType AAX_eMIDINodeType_LocalOutput = 1;

// Parameter kinds and orientation.
typedef int32_t AAX_EParameterType;
constexpr AAX_EParameterType AAX_eParameterType_Discrete = 0;
constexpr AAX_EParameterType AAX_eParameterType_Continuous = 1;
typedef int32_t AAX_EParameterOrientation;
constexpr AAX_EParameterOrientation AAX_eParameterOrientation_Default = 0;

// Where a host parameter update comes from.
typedef int32_t AAX_EUpdateSource;
constexpr AAX_EUpdateSource AAX_eUpdateSource_Unspecified = 0;

// Kinds of view container.
typedef int32_t AAX_EViewContainer_Type;
constexpr AAX_EViewContainer_Type AAX_eViewContainer_Type_NULL = 0;
constexpr AAX_EViewContainer_Type AAX_eViewContainer_Type_NSView = 1;

// Identifiers of the creation procedures of an effect description.
constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectParameters = 0;
constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectGUI = 1;

// A step count that stands for a continuous parameter.
constexpr uint32_t AAX_kContinuousSteps = 0xFFFFFFFFu;
