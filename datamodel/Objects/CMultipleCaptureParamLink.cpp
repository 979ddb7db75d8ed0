/*
 * Reduces the values of the source parameters to one number and writes it to the targets.
 * UpdateTargets checks the trigger bounds, then ComputeCombinedValue applies the combine function,
 * the response curve, the clamp and the reversal in that order, and WriteTarget delivers the
 * result. In normalised mode each source is read, and each target written, relative to its own
 * range; otherwise raw values pass through. The combine functions keep no state and go to the
 * first value themselves, so they can be swapped at will.
 */
#include "datamodel/Objects/CMultipleCaptureParamLink.h"

#include "core/Containers/TStdConstIterator.h"
#include "datamodel/Controls/GetResponseCurve.h"
#include "math/FunctionsLibrary.h"
#include "math/IFunction.h"

#include <cstring>
#include <list>
#include <vector>

namespace Orvex::DataModel::Objects
{

namespace
{

// A value that does not change, for the normalised list handed to the combine function.
class CFixedValue : public virtual Core::TIConstValue<float>
{
public:
    explicit CFixedValue(float value) : value(value) {}
    float GetValue() const override { return value; }
    // Required by the interface; nothing here notifies it.
    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }

private:
    float value;
    Core::CEventProvider valueChanged;
};

typedef CMultipleCaptureParamLink::CValues CValues;

// Folds the values with keep(current, candidate), which answers whether to keep the current.
template <bool (*Keep)(float, float)> float Select(CValues& values)
{
    // No values give 0. Otherwise the first is the starting result, so a list of negative numbers
    // is not compared against 0.
    values.GoToFirst();
    if (values.IsEnd())
    {
        return 0.0f;
    }
    float result = values.GetCurrent().GetValue();
    for (values.GoToNext(); !values.IsEnd(); values.GoToNext())
    {
        const float candidate = values.GetCurrent().GetValue();
        if (!Keep(result, candidate))
        {
            result = candidate;
        }
    }
    return result;
}

bool KeepLarger(float current, float candidate)
{
    // Negated so that a NaN candidate is passed over and the current value stays. A NaN in first
    // place also stays, since no comparison with it is true.
    return !(candidate > current);
}

bool KeepSmaller(float current, float candidate)
{
    return !(candidate < current);
}

// 1 when Holds(value, next) for every consecutive pair, stopping at the first that fails.
template <bool (*Holds)(float, float)> float Ordered(CValues& values)
{
    // Fewer than two values leave no pair to fail, and the answer is 1. For 1, 3, 2 with Less, the
    // pair 1, 3 holds and 3, 2 does not, which gives 0.
    values.GoToFirst();
    if (values.IsEnd())
    {
        return 1.0f;
    }
    float previous = values.GetCurrent().GetValue();
    for (values.GoToNext(); !values.IsEnd(); values.GoToNext())
    {
        const float next = values.GetCurrent().GetValue();
        if (!Holds(previous, next))
        {
            return 0.0f;
        }
        previous = next;
    }
    return 1.0f;
}

bool Less(float a, float b)
{
    return a < b;
}

bool LessOrEqual(float a, float b)
{
    return a <= b;
}

bool Greater(float a, float b)
{
    return a > b;
}

bool GreaterOrEqual(float a, float b)
{
    return a >= b;
}

bool Equal(float a, float b)
{
    // Exact comparison without a tolerance; a NaN equals nothing, not even another NaN.
    return a == b;
}

} // namespace

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
    : curve(nullptr), reverse(false), combine(&CMultipleCaptureParamLink::CombineMax),
      normalized(false), triggerMin(0.0f), triggerMax(0.0f), useTriggerMin(false),
      useTriggerMax(false)
{
    // GetResponseCurve fills two pointers and the link uses only the first, so this one is
    // dropped. The curve is borrowed: the destructor does not delete it.
    const Math::IFunction* valueToPosition = nullptr;
    Controls::GetResponseCurve(6, curve, valueToPosition);
}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() {}

void CMultipleCaptureParamLink::SetCombineFunction(TCombineFunction newCombine)
{
    // Null is accepted and suspends the link: UpdateTargets then returns early and the targets
    // keep their values.
    combine = newCombine;
    Refresh();
}

CMultipleCaptureParamLink::TCombineFunction CMultipleCaptureParamLink::GetCombineFunction() const
{
    return combine;
}

void CMultipleCaptureParamLink::SetNormalized(bool newNormalized)
{
    if (newNormalized == normalized)
    {
        return;
    }
    normalized = newNormalized;
    Refresh();
}

bool CMultipleCaptureParamLink::IsNormalized() const
{
    return normalized;
}

// Like the three setters that follow, this does not refresh; the new setting counts from the next
// update on.
void CMultipleCaptureParamLink::SetTriggerMin(float value)
{
    triggerMin = value;
}

void CMultipleCaptureParamLink::SetTriggerMax(float value)
{
    triggerMax = value;
}

void CMultipleCaptureParamLink::SetUseTriggerMin(bool use)
{
    useTriggerMin = use;
}

void CMultipleCaptureParamLink::SetUseTriggerMax(bool use)
{
    useTriggerMax = use;
}

void CMultipleCaptureParamLink::SetReverse(bool newReverse)
{
    if (newReverse == reverse)
    {
        return;
    }
    reverse = newReverse;
    // Comes before the notification, so listeners of the reverse event run after the refresh.
    Refresh();
    reverseChanged.Notify();
}

bool CMultipleCaptureParamLink::IsReverse() const
{
    return reverse;
}

Core::IEventProvider& CMultipleCaptureParamLink::GetReverseChangedEventProvider()
{
    return reverseChanged;
}

bool CMultipleCaptureParamLink::IsInTriggerRange(const TSource* object) const
{
    if (object == nullptr)
    {
        // Without an object there is nothing to hold against the bounds, which counts as in range.
        return true;
    }
    float v = object->GetValue();
    if (normalized)
    {
        const IConstParamInfo& info = object->GetInfo();
        // In this mode the bounds are positions too: with triggerMin 0.6, a parameter at position
        // 0.5 is out of range whatever its units.
        v = Math::FunctionsLibrary::Normalize(v, info.GetMin(), info.GetMax());
    }
    // Written so that NaN fails the lower bound.
    if (useTriggerMin && !(v >= triggerMin))
    {
        return false;
    }
    // Both bounds are inclusive: with 0.2 and 0.8 in use, a value of exactly 0.8 is still in
    // range.
    if (useTriggerMax && v > triggerMax)
    {
        return false;
    }
    return true;
}

float CMultipleCaptureParamLink::ComputeCombinedValue() const
{
    float v = 0.0f;
    if (normalized)
    {
        // A list, since pointers to its elements are kept while it grows; a vector could move them
        // and leave those pointers dangling.
        std::list<CFixedValue> positions;
        std::vector<const Core::TIConstValue<float>*> list;
        for (const CItem& item : items)
        {
            const IConstParamInfo& info = item.source->GetInfo();
            positions.emplace_back(Math::FunctionsLibrary::Normalize(item.source->GetValue(),
                                                                     info.GetMin(), info.GetMax()));
            list.push_back(&positions.back());
        }
        Containers::TStdConstIterator<Core::TIConstValue<float>,
                                      std::vector<const Core::TIConstValue<float>*>,
                                      Containers::TPointerToRefConverter<Core::TIConstValue<float>>>
            values(list);
        v = combine(values);
    }
    else
    {
        // Raw mode needs no copies: the iterator goes over the items themselves.
        Containers::TStdConstIterator<Core::TIConstValue<float>, CItems, CItemToValue> values(
            items);
        v = combine(values);
    }
    // The curve is applied in both modes, so in raw mode it receives the combined value in the
    // parameters' own units.
    float r = curve->Evaluate(v);
    if (normalized)
    {
        // Written so that NaN fails the first test and becomes 0.
        if (!(r >= 0.0f))
        {
            r = 0.0f;
        }
        else if (r > 1.0f)
        {
            r = 1.0f;
        }
    }
    if (reverse)
    {
        // Follows the clamp, so a normalised 0.25 becomes 0.75 and stays within 0 to 1. In raw
        // mode nothing limits it: 3 becomes -2.
        r = 1.0f - r;
    }
    return r;
}

void CMultipleCaptureParamLink::UpdateTargets(const TSource* changed)
{
    // A source that moves outside the bounds leaves the targets as they are.
    if (changed != nullptr && !IsInTriggerRange(changed))
    {
        return;
    }
    // Both tests guard the computation: combine is called without a check there, and an empty list
    // would otherwise write a made-up value to the targets.
    if (items.empty() || combine == nullptr)
    {
        return;
    }
    // Computed once before the loop, so every target gets the same result even if writing one of
    // them alters a source.
    const float a = ComputeCombinedValue();
    const bool triggerInUse = useTriggerMin || useTriggerMax;
    for (TTarget* target : targets)
    {
        // Skips the object whose change started this update, so that its value is not overwritten
        // in response.
        if (IsSameObject(target, changed))
        {
            continue;
        }
        // When no particular source has changed, only targets outside the bounds are written;
        // those already within keep their value.
        if (changed == nullptr && triggerInUse && IsInTriggerRange(target))
        {
            continue;
        }
        WriteTarget(*target, a);
    }
}

void CMultipleCaptureParamLink::WriteTarget(TTarget& target, float value)
{
    if (normalized)
    {
        const IConstParamInfo& info = target.GetInfo();
        // The position is spread over the target's range, not the source's, so parameters with
        // different units can be linked.
        target.SetValue(Math::FunctionsLibrary::Denormalize(value, info.GetMin(), info.GetMax()));
    }
    else
    {
        target.SetValue(value);
    }
}

float CMultipleCaptureParamLink::CombineMax(CValues& values)
{
    return Select<&KeepLarger>(values);
}

float CMultipleCaptureParamLink::CombineMin(CValues& values)
{
    return Select<&KeepSmaller>(values);
}

float CMultipleCaptureParamLink::CombineMean(CValues& values)
{
    float sum = 0.0f;
    int count = 0;
    for (values.GoToFirst(); !values.IsEnd(); values.GoToNext())
    {
        sum += values.GetCurrent().GetValue();
        ++count;
    }
    // The test avoids dividing by zero for an empty list. For 1, 2 and 6 the result is 9 / 3 = 3.
    return count == 0 ? 0.0f : sum / static_cast<float>(count);
}

float CMultipleCaptureParamLink::CombineNegatedMax(CValues& values)
{
    // The sign is changed after the choice: 2 and 5 give -5, not -2.
    return -CombineMax(values);
}

float CMultipleCaptureParamLink::CombineNegatedMin(CValues& values)
{
    return -CombineMin(values);
}

float CMultipleCaptureParamLink::CombineNegatedMean(CValues& values)
{
    return -CombineMean(values);
}

float CMultipleCaptureParamLink::CombineIncreasing(CValues& values)
{
    // Strict, so 1, 1, 2 gives 0 here but 1 from CombineNonDecreasing.
    return Ordered<&Less>(values);
}

float CMultipleCaptureParamLink::CombineNonDecreasing(CValues& values)
{
    return Ordered<&LessOrEqual>(values);
}

float CMultipleCaptureParamLink::CombineDecreasing(CValues& values)
{
    return Ordered<&Greater>(values);
}

float CMultipleCaptureParamLink::CombineNonIncreasing(CValues& values)
{
    return Ordered<&GreaterOrEqual>(values);
}

float CMultipleCaptureParamLink::CombineEqual(CValues& values)
{
    return Ordered<&Equal>(values);
}

CMultipleCaptureParamLink::TCombineFunction
CMultipleCaptureParamLink::GetCombineFunctionByName(const char* name)
{
    struct CNamedFunction
    {
        const char* name;
        TCombineFunction function;
    };
    static const CNamedFunction functions[] = {
        {"max", &CombineMax},         {"min", &CombineMin},
        {"mean", &CombineMean},       {"-max", &CombineNegatedMax},
        {"-min", &CombineNegatedMin}, {"-mean", &CombineNegatedMean},
        {"<", &CombineIncreasing},    {"<=", &CombineNonDecreasing},
        {">", &CombineDecreasing},    {">=", &CombineNonIncreasing},
        {"=", &CombineEqual},
    };
    // Tested first because strcmp must not be given null.
    if (name == nullptr)
    {
        return nullptr;
    }
    for (const CNamedFunction& entry : functions)
    {
        // The whole name must match, including case: "Max" finds nothing. The null returned for an
        // unknown name, if passed to SetCombineFunction, stops the updates.
        if (std::strcmp(entry.name, name) == 0)
        {
            return entry.function;
        }
    }
    return nullptr;
}

} // namespace Orvex::DataModel::Objects
