#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/Controls/IParamViewerConfig.h"

namespace Orvex::DataModel::Controls
{

// The value-to-position mapping over one parameter description, which it listens to for its whole
// life: every change of the description recomputes the cached factors and notifies configChanged.
// The description and the response curves are borrowed and must outlive the mapping.
class CParamViewerConfig : public virtual IParamViewerConfig
{
public:
    explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
    ~CParamViewerConfig() override;

    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;

    void SetReverse(bool reverse) override;
    bool IsReverse() const override;
    Core::IEventProvider& GetReverseChangedEventProvider() override;

    const Objects::IConstParamInfo& GetParamInfo() const override;
    void SetResponseCurve(int type) override;
    void SetResponseCurveFunctions(const Math::IFunction* positionToValue,
                                   const Math::IFunction* valueToPosition) override;
    void SetLog(bool log) override;
    void SetZoom(float zoom) override;
    float GetZoom() const override;
    void SetOffset(float offset) override;
    float GetOffset() const override;
    void SetZoomPositions(bool zoomPositions) override;
    bool GetZoomPositions() const override;
    void SetPositionsCount(int count) override;
    int GetPositionsCount() const override;
    float GetVisiblePositionsCount() const override;
    void ResetPositionsCount() override;
    float GetDefaultPosition(bool clip) const override;
    float GetLowPosition(bool clip) const override;
    float GetHighPosition(bool clip) const override;
    float ValueToPosition(float value, bool clip) const override;
    float PositionToValue(float position) const override;
    Core::IEventProvider& GetConfigChangedEventProvider() override;
    Core::IEventProvider& GetZoomChangedEventProvider() override;
    Core::IEventProvider& GetOffsetChangedEventProvider() override;
    Core::IEventProvider& GetExtraEventProvider() override;

    // Moves the mapping to another description (the same one included), recomputes it and
    // notifies configChanged, then the extra provider.
    void SetParamInfo(const Objects::IConstParamInfo& info);

    // Changes the count without notifying; integer and boolean descriptions cap it at their
    // number of values.
    virtual void UpdatePositionsCount(int count);

    // The number of positions a description's type gives: its number of values for integers, 2
    // for booleans, -1 (continuous) otherwise.
    static int GetTypePositionsCount(const Objects::IConstParamInfo& info);

private:
    void OnInfoChanged();
    float SnapToPositions(float position, int count) const;

    int positionsCount;
    bool reverse;
    bool log;
    const Objects::IConstParamInfo* info;
    Core::CEventProvider reverseChanged;
    Core::CEventProvider zoomChanged;
    Core::CEventProvider offsetChanged;
    Core::CEventProvider configChanged;
    Core::CEventProvider infoReplaced;
    const Math::IFunction* positionToValueCurve;
    const Math::IFunction* valueToPositionCurve;
    float zoom;
    float offset;
    float min;
    float max;
    float inverseRange;
    float inverseLogRatio;
    float ratio;
    float offsetTerm;
    float inverseZoom;
    Core::TCommand<CParamViewerConfig> infoListener;
    bool zoomPositions;
};

} // namespace Orvex::DataModel::Controls
