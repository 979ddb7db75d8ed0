#pragma once

#include "core/Core/CCapture.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/IUpdate.h"
#include "core/Core/TCommand.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Controls/IParamViewer.h"

namespace Orvex::DataModel::Controls
{

// Follows one float parameter: its mapping is built on the parameter's description, and every
// change of the value or of the mapping recomputes the position, announced only when it moves.
// The parameter is borrowed and must outlive the viewer or be replaced first (ConnectParam).
class CBaseParamViewer : public CParamViewerConfig,
                         public virtual IParamViewer,
                         public virtual Core::IUpdate
{
public:
    typedef TIConstCaptureObject<float, Objects::IConstParamInfo> TParam;

    explicit CBaseParamViewer(TParam& param);
    ~CBaseParamViewer() override;

    Core::IEventProvider& GetPositionChangedEventProvider() override;
    TParam* GetParam() const override;
    float GetPosition() const override;
    Core::ICapture& GetCapture() override;
    void Update() override;
    // The viewer's own capture state; a plain viewer is never captured.
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;
    // Recomputes the position and notifies when it moved.
    virtual void Refresh();

    // Moves the viewer (listeners and mapping) to another parameter.
    void ConnectParam(TParam& param);

protected:
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    bool captured;

private:
    void RemoveParamListeners();

    float position;
    Core::CCapture capture;
    TParam* param;
    Core::CEventProvider positionChanged;
    Core::TCommand<CBaseParamViewer> valueListener;
    Core::TCommand<Core::CCapture> beginListener;
    Core::TCommand<Core::CCapture> endListener;
    Core::TCommand<CBaseParamViewer> configListener;
};

} // namespace Orvex::DataModel::Controls
