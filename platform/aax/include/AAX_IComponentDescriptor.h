#pragma once

// One algorithm component of an effect: the data fields of its instances' field blocks, its MIDI
// nodes, its properties and its render procedure. Created and owned by an effect descriptor.

#include "AAX_Callbacks.h"

class AAX_IPropertyMap;

class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;

    // A block of size bytes of the plug-in's own data, filled by packets the plug-in posts.
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options) = 0;
    // The field holds the array of input (output) channel buffers, one float pointer each.
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    // The field points to the number of samples of the call (int32).
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    // The field is a MIDI node (AAX_IMIDINode) of the given kind.
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                   uint32_t channelMask) = 0;
    // A new property map owned by this descriptor; null when none can be made.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    // The native render procedure with its properties. outProcID may be null.
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc,
                                             AAX_IPropertyMap* properties,
                                             AAX_CInstanceInitProc instanceInitProc,
                                             AAX_CBackgroundProc backgroundProc,
                                             AAX_CSelector* outProcID) = 0;
};
