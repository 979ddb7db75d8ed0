#pragma once

// The editor object of one effect instance as the host sees it. Created by the description's
// procedure kAAX_ProcPtrID_Create_EffectGUI with one reference; the host initialises it with the
// instance's effect-parameters object, asks for the view size, hands it a view container and
// takes it away again (null), and releases it. Called on the host's main thread.

#include "AAX_IUnknown.h"

class AAX_IEffectParameters;
class AAX_IViewContainer;
class AAX_IString;

class AAX_IEffectGUI : public AAX_IUnknown
{
public:
    // The effect-parameters object stays referenced until Uninitialize.
    virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;
    // Null takes the current container away.
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
    virtual AAX_Result Draw(AAX_Point* topLeft, AAX_Point* bottomRight) = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated(AAX_CParamID id) = 0;
    virtual AAX_Result GetCustomLabel(AAX_CTypeID selector, AAX_IString* label) const = 0;
    virtual AAX_Result SetControlHighlightInfo(AAX_CParamID id, AAX_CBoolean highlighted,
                                               int32_t colour) = 0;
};
