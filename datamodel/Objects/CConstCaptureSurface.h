#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TOwnershipWithClone.h"
#include "datamodel/Objects/CSurfaceInfo.h"
#include "datamodel/TIConstCaptureObject.h"
#include "math/IBinaryFunction.h"

namespace Orvex::DataModel::Objects
{

// A surface capture object, read side: a surface held owned or borrowed with its description. Its
// clients cannot capture it, so IsCaptured stays false unless a derived class changes it.
class CConstCaptureSurface
    : public virtual TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    // owned 1: the object deletes the surface. Without a surface it holds an owned average surface.
    CConstCaptureSurface(const Math::IBinaryFunction* surface, int owned);
    ~CConstCaptureSurface() override;

    CConstCaptureSurface(const CConstCaptureSurface&) = delete;
    CConstCaptureSurface& operator=(const CConstCaptureSurface&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    // Valid until the surface is replaced or the object destroyed.
    const Math::IBinaryFunction& GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstSurfaceInfo& GetInfo() const override;
    // The description, for its owner to edit in place.
    CSurfaceInfo& GetInfo();
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

protected:
    CSurfaceInfo info;
    Core::TOwnershipWithClone<const Math::IBinaryFunction> surface;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    bool captured;
};

} // namespace Orvex::DataModel::Objects
