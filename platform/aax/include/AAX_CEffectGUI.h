/*
 * Manages an editor's lifetime and the order in which its view is built and taken down. Initialize
 * stores the parameters object and then calls CreateViewContents; SetViewContainer pairs each
 * CreateViewContainer with a later DeleteViewContainer. Uninitialize undoes both, and the last
 * Release deletes the object.
 */
#pragma once

// The base of a plug-in's editor object: reference counting and queries, the instance's
// effect-parameters object and the host's view container. Subclasses build their view in
// CreateViewContainer (called when the host gives a container) and take it down in
// DeleteViewContainer (called when the host takes it away, and at Uninitialize). Drawing, timer
// and highlight do nothing and answer 0.

#include "AAX_Errors.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_LiveObjects.h"

#include <atomic>

class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    // The count starts at 1, so the creator already holds a reference and must release it.
    AAX_CEffectGUI() : references(1), effectParameters(nullptr), viewContainer(nullptr)
    {
        AAX_AddLiveObject();
    }
    AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;

    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override
    {
        // Kept in a local because the member can't be read once the object is deleted.
        const uint32_t left = --references;
        if (left == 0)
        {
            delete this;
        }
        return left;
    }
    AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** out) override
    {
        if (out == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        if (interfaceID == kAAX_IID_EffectGUI)
        {
            // The caller receives its own reference and owes a Release for it.
            AddRef();
            *out = static_cast<AAX_IEffectGUI*>(this);
            return AAX_SUCCESS;
        }
        *out = nullptr;
        return AAX_ERROR_UNIMPLEMENTED;
    }

    AAX_Result Initialize(AAX_IEffectParameters* parameters) override
    {
        if (parameters == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        // Taken before the old reference is dropped: if the same object is passed again with a
        // count of 1, it goes to 2 and back to 1 instead of reaching 0.
        parameters->AddRef();
        if (effectParameters != nullptr)
        {
            effectParameters->Release();
        }
        effectParameters = parameters;
        // Runs after the pointer is stored, so the subclass can call GetEffectParameters here.
        CreateViewContents();
        return AAX_SUCCESS;
    }
    AAX_Result Uninitialize() override
    {
        // The view goes first, while the parameters object is still referenced, so
        // DeleteViewContainer can still use it.
        SetViewContainer(nullptr);
        if (effectParameters != nullptr)
        {
            effectParameters->Release();
            effectParameters = nullptr;
        }
        return AAX_SUCCESS;
    }
    AAX_Result NotificationReceived(AAX_CTypeID, const void*, uint32_t) override
    {
        return AAX_SUCCESS;
    }
    AAX_Result SetViewContainer(AAX_IViewContainer* container) override
    {
        // The old container stays set during DeleteViewContainer, so GetViewContainer still
        // answers it there. Passing the same container again takes the view down and rebuilds it.
        if (viewContainer != nullptr)
        {
            DeleteViewContainer();
            viewContainer = nullptr;
        }
        if (container != nullptr)
        {
            viewContainer = container;
            CreateViewContainer();
        }
        return AAX_SUCCESS;
    }
    AAX_Result GetViewSize(AAX_Point* size) const override
    {
        if (size == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        size->vert = 0.0f;
        size->horz = 0.0f;
        return AAX_SUCCESS;
    }
    AAX_Result Draw(AAX_Point*, AAX_Point*) override { return AAX_SUCCESS; }
    AAX_Result TimerWakeup() override { return AAX_SUCCESS; }
    AAX_Result ParameterUpdated(AAX_CParamID) override { return AAX_SUCCESS; }
    AAX_Result GetCustomLabel(AAX_CTypeID, AAX_IString*) const override
    {
        return AAX_ERROR_UNIMPLEMENTED;
    }
    AAX_Result SetControlHighlightInfo(AAX_CParamID, AAX_CBoolean, int32_t) override
    {
        return AAX_SUCCESS;
    }

protected:
    // Doesn't take the view down, as the subclass part is already destroyed by now; that has to
    // happen earlier, through Uninitialize or a null container.
    ~AAX_CEffectGUI() override
    {
        if (effectParameters != nullptr)
        {
            effectParameters->Release();
        }
        AAX_RemoveLiveObject();
    }

    virtual void CreateViewContents() = 0;
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;

    AAX_IEffectParameters* GetEffectParameters() const { return effectParameters; }
    AAX_IViewContainer* GetViewContainer() const { return viewContainer; }

private:
    std::atomic<uint32_t> references;
    AAX_IEffectParameters* effectParameters;
    // Borrowed from the host: no reference is taken or released here.
    AAX_IViewContainer* viewContainer;
};
