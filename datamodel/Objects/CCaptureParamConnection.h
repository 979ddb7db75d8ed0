#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IEnable.h"
#include "datamodel/IDisconnectAndPause.h"
#include "datamodel/IReverse.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::Core
{
class ICommand;
}

namespace Orvex::Math
{
class IFunction;
}

namespace Orvex::DataModel::Objects
{

// Ties two float parameters together both ways: a change of either is written, mapped through a
// response curve, into the other, and a capture of either becomes a capture of the other. A depth
// counter stops a change from travelling back; in constrained mode a value that the receiver
// clamped is pushed back to the sender, so that both settle on a value both can hold.
//
// Reactions to the connection's own write (the echo and the push-back) map with the inverse of
// the response curve, so that a curved mapping returns the sender's own value rather than
// driving both sides to a value nobody set; with the identity curve this is the plain mapping.
//
// Listeners exist only while enabled. The parameters are borrowed: disconnect the connection
// before either goes. No lock: both parameters and the connection belong to one thread.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause
{
public:
    typedef TICaptureObject<float, IConstParamInfo> TParam;

    // The first argument becomes the target, the second the source. Starts disabled.
    CCaptureParamConnection(TParam* target, TParam* source);
    ~CCaptureParamConnection() override;

    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool on) override;
    void Pause(bool paused) override;
    void Disconnect() override;

    void SetReverse(bool reverse) override;
    bool IsReverse() const override;
    Core::IEventProvider& GetReverseChangedEventProvider() override;

    void SetSource(TParam* source);
    void SetTarget(TParam* target);
    TParam* GetSource() const { return source; }
    TParam* GetTarget() const { return target; }

    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const;
    void SetNormalized(bool normalized);
    bool IsNormalized() const;
    void SetConstrained(bool constrained);
    bool IsConstrained() const;
    // The response-curve pair of a type (6 is the identity); re-applies also for the same type.
    void SetResponseCurve(int type);

protected:
    virtual void OnSourceBeginCapture();
    virtual void OnSourceValueChanged();
    virtual void OnSourceEndCapture();
    virtual void OnTargetBeginCapture();
    virtual void OnTargetValueChanged();
    virtual void OnTargetEndCapture();

private:
    void Propagate(TParam* from, TParam* to, float lastFromValue);
    // curve is the forward curve, or its inverse for a reaction to the connection's own write.
    float MapValue(TParam& from, TParam& to, float x, bool inverse) const;
    void Reapply();
    void AddListeners(TParam& param, Core::ICommand*& valueListener, Core::ICommand*& beginListener,
                      Core::ICommand*& endListener, void (CCaptureParamConnection::*onValue)(),
                      void (CCaptureParamConnection::*onBegin)(),
                      void (CCaptureParamConnection::*onEnd)());
    static void RemoveListeners(TParam* param, Core::ICommand*& valueListener,
                                Core::ICommand*& beginListener, Core::ICommand*& endListener);

    TParam* source;
    TParam* target;
    Core::ICommand* sourceValueListener;
    Core::ICommand* sourceBeginListener;
    Core::ICommand* sourceEndListener;
    Core::ICommand* targetValueListener;
    Core::ICommand* targetBeginListener;
    Core::ICommand* targetEndListener;
    bool enabled;
    const Math::IFunction* curve;
    // The value-to-position partner of curve: maps a written value back to where it came from.
    const Math::IFunction* inverseCurve;
    bool reverse;
    Core::CEventProvider reverseChanged;
    bool normalized;
    bool constrained;
    int depth;
    // The side that started the outermost propagation under way (null when none runs).
    TParam* propagationOrigin;
    bool diffMode;
    float lastSourceValue;
    float lastTargetValue;
    Core::CEventProvider enableChanged;
    bool paused;
    bool targetCapturedByConnection;
    bool sourceCapturedByConnection;
};

} // namespace Orvex::DataModel::Objects
