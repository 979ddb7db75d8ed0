#pragma once

#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TCaptureObjectTimeLink.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Objects
{

// The timed link between two float parameters: the target glides linearly, in its own units,
// from its value when the source changed to the source's value clamped to the target's range.
// Each source change restarts the glide from where the target is; a glide stops early when the
// target reaches the end by another write.
class CCaptureParamTimeLink
    : public TCaptureObjectTimeLink<TIConstCaptureObject<float, IConstParamInfo>,
                                    TICaptureObject<float, IConstParamInfo>>
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TSource;
    typedef TICaptureObject<float, IConstParamInfo> TTarget;

    // Starts disabled and writes nothing; the tick is registered at once.
    CCaptureParamTimeLink(System::ITimerProvider* timerProvider, TSource* source, TTarget* target);
    ~CCaptureParamTimeLink() override;

    // True while the link itself writes the target, so that the target's listeners can tell the
    // glide's steps from other writes.
    bool IsUpdating() const { return updating; }

protected:
    bool StartTransition() override;
    bool StepTransition(double progress) override;

private:
    float startValue;
    float endValue;
    bool updating;
};

} // namespace Orvex::DataModel::Objects
