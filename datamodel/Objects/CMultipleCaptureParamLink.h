#pragma once

#include "core/Containers/IConstIterator.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TIConstValue.h"
#include "datamodel/IReverse.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TMultipleCaptureObjectLink.h"

namespace Orvex::Math
{
class IFunction;
}

namespace Orvex::DataModel::Objects
{

// The multiple link over float parameters: the sources' values (or their positions in their own
// ranges, when normalised) are combined by a combine function, optionally reversed (1 minus the
// result), and written into the targets (placed in each target's range when normalised). A
// trigger range gates which source changes propagate and, on a refresh, which targets are
// rewritten (only those outside it).
class CMultipleCaptureParamLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                        TICaptureObject<float, IConstParamInfo>>,
      public virtual IReverse
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TSource;
    typedef TICaptureObject<float, IConstParamInfo> TTarget;
    typedef Containers::IConstIterator<Core::TIConstValue<float>> CValues;
    // Combines the values in list order; never given an empty list by the link.
    typedef float (*TCombineFunction)(CValues& values);

    // Presents a source item as its source's value.
    struct CItemToValue
    {
        static const Core::TIConstValue<float>& Convert(const CItem& item) { return *item.source; }
    };

    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override;

    // A null function makes updates write nothing.
    void SetCombineFunction(TCombineFunction combine);
    TCombineFunction GetCombineFunction() const;
    void SetNormalized(bool normalized);
    bool IsNormalized() const;
    void SetTriggerMin(float triggerMin);
    void SetTriggerMax(float triggerMax);
    void SetUseTriggerMin(bool useTriggerMin);
    void SetUseTriggerMax(bool useTriggerMax);

    void SetReverse(bool reverse) override;
    bool IsReverse() const override;
    Core::IEventProvider& GetReverseChangedEventProvider() override;

    // True for null; otherwise whether the object's value (normalised to its range when the link
    // is) lies within the bounds in use.
    bool IsInTriggerRange(const TSource* object) const;
    float ComputeCombinedValue() const;

    // The largest, smallest and mean value, and their negations (0, or -0, for no value).
    static float CombineMax(CValues& values);
    static float CombineMin(CValues& values);
    static float CombineMean(CValues& values);
    static float CombineNegatedMax(CValues& values);
    static float CombineNegatedMin(CValues& values);
    static float CombineNegatedMean(CValues& values);
    // 1 when every value stands in the relation to the next one, else 0; one value gives 1.
    static float CombineIncreasing(CValues& values);
    static float CombineNonDecreasing(CValues& values);
    static float CombineDecreasing(CValues& values);
    static float CombineNonIncreasing(CValues& values);
    static float CombineEqual(CValues& values);
    // The function of a skin's name ("max", "min", "mean", "-max", "-min", "-mean", "<", "<=",
    // ">", ">=", "="); null for any other name.
    static TCombineFunction GetCombineFunctionByName(const char* name);

protected:
    void UpdateTargets(const TSource* changed) override;

private:
    void WriteTarget(TTarget& target, float value);

    const Math::IFunction* curve;
    bool reverse;
    TCombineFunction combine;
    Core::CEventProvider reverseChanged;
    bool normalized;
    float triggerMin;
    float triggerMax;
    bool useTriggerMin;
    bool useTriggerMax;
};

} // namespace Orvex::DataModel::Objects
