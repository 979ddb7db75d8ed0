/*
 * Implements a float parameter that stores its real value, converts it to and from the normalized
 * scale through a taper delegate, and to and from text through a display delegate. Setters lead to
 * SetValue, which sends a request when an automation delegate is attached and otherwise applies
 * the value at once. UpdateNormalizedValue is the applying path, and it ends in
 * UpdateNormalizedValueTo, where the new value is stored and posted. The taper and display
 * delegates are owned clones, while the automation delegate is borrowed.
 */
#include "aax/AAXExtParameter.h"

#include <cmath>

#include "AAX_IAutomationDelegate.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_ITaperDelegate.h"

#include <string.h>

AAXExtParameter<float>::AAXExtParameter(AAX_CParamID id, const AAX_IString& name,
                                        float defaultValue, const AAX_ITaperDelegate<float>& taper,
                                        const AAX_IDisplayDelegate<float>& display,
                                        bool automatable)
    : identifier{}, name(name), shortenedNames(), automatable(automatable), numberOfSteps(0),
      type(AAX_eParameterType_Continuous), orientation(AAX_eParameterOrientation_Default),
      taperDelegate(taper.Clone()), displayDelegate(display.Clone()), automationDelegate(nullptr),
      forceUpdate(true), value(0.0f), defaultValue(defaultValue)
{
    // The field holds 31 characters and the terminator; a longer identifier is cut.
    if (id != nullptr)
    {
        strncpy(identifier, id, kIdentifierSize - 1);
    }
    // strncpy adds no terminator when the source fills the count, so the last byte is set by hand.
    // A null id leaves an empty identifier.
    identifier[kIdentifierSize - 1] = '\0';
    // No automation delegate is attached yet, so the default is applied directly, after a trip
    // through the taper and back. A default that is not finite leaves the value at 0.
    SetValue(defaultValue);
}

AAXExtParameter<float>::~AAXExtParameter()
{
    // The automation delegate is called here but not freed, so it must outlive the parameter or be
    // detached first with SetAutomationDelegate(nullptr).
    if (automationDelegate != nullptr)
    {
        automationDelegate->UnregisterParameter(identifier);
    }
    delete taperDelegate;
    delete displayDelegate;
}

AAX_CParamID AAXExtParameter<float>::Identifier() const
{
    return identifier;
}

void AAXExtParameter<float>::SetName(const AAX_IString& newName)
{
    name = newName;
}

const AAX_IString& AAXExtParameter<float>::Name() const
{
    return name;
}

void AAXExtParameter<float>::AddShortenedName(const AAX_IString& shortened)
{
    // Keyed by length: a second name of the same length replaces the first.
    shortenedNames[int32_t(shortened.Length())] = AAXExtString(shortened);
}

const AAX_IString& AAXExtParameter<float>::ShortenedName(int32_t length) const
{
    if (shortenedNames.empty() || (length >= 0 && uint32_t(length) >= name.Length()))
    {
        return name;
    }
    // Finds the first name longer than the limit, so the entry before it is the longest that fits.
    // With shortened names of 3, 6 and 9 characters and a full name of 12, a limit of 7 finds 9
    // and steps back to 6; a limit of 10 reaches the end and steps back to 9.
    auto fitting = shortenedNames.upper_bound(length);
    if (fitting == shortenedNames.begin())
    {
        // Every shortened name is longer: the shortest one.
        return fitting->second;
    }
    --fitting;
    return fitting->second;
}

void AAXExtParameter<float>::ClearShortenedNames()
{
    shortenedNames.clear();
}

bool AAXExtParameter<float>::Automatable() const
{
    return automatable;
}

void AAXExtParameter<float>::SetAutomationDelegate(AAX_IAutomationDelegate* delegate)
{
    // The old delegate is left before the new one is joined, so the identifier is not registered
    // through this parameter with both. Null only detaches, after which SetValue applies values
    // directly.
    if (automationDelegate != nullptr)
    {
        automationDelegate->UnregisterParameter(identifier);
    }
    automationDelegate = delegate;
    if (automationDelegate != nullptr)
    {
        automationDelegate->RegisterParameter(identifier);
    }
}

void AAXExtParameter<float>::Touch()
{
    if (automationDelegate != nullptr)
    {
        automationDelegate->PostTouchRequest(identifier);
    }
}

void AAXExtParameter<float>::Release()
{
    if (automationDelegate != nullptr)
    {
        automationDelegate->PostReleaseRequest(identifier);
    }
}

void AAXExtParameter<float>::SetValue(float newValue)
{
    // A value that is no finite number has no place in the range: it changes nothing.
    if (!std::isfinite(newValue))
    {
        return;
    }
    const double normalized = taperDelegate->RealToNormalized(newValue);
    // With a delegate attached nothing is stored here. The request goes out between a touch and a
    // release, and the value moves when UpdateNormalizedValue is called.
    if (automationDelegate != nullptr)
    {
        Touch();
        automationDelegate->PostSetValueRequest(identifier, normalized);
        Release();
        return;
    }
    forceUpdate.store(true);
    UpdateNormalizedValue(normalized);
}

void AAXExtParameter<float>::UpdateNormalizedValue(double normalizedValue)
{
    if (!std::isfinite(normalizedValue))
    {
        return;
    }
    UpdateNormalizedValueTo(normalizedValue, taperDelegate->NormalizedToReal(normalizedValue));
}

void AAXExtParameter<float>::UpdateNormalizedValueTo(double normalizedValue, float real)
{
    if (forceUpdate.load() || real != value.load())
    {
        // Stored before the post, so code that reads the parameter back during that call sees the
        // new value.
        value.store(real);
        if (automationDelegate != nullptr)
        {
            automationDelegate->PostCurrentValue(identifier, normalizedValue);
        }
    }
    forceUpdate.store(false);
}

void AAXExtParameter<float>::SetNormalizedValue(double normalizedValue)
{
    // The trip through the real value means a request carries the position the taper gives back,
    // which may differ from the input if the taper rounds.
    SetValue(taperDelegate->NormalizedToReal(normalizedValue));
}

double AAXExtParameter<float>::GetNormalizedValue() const
{
    return taperDelegate->RealToNormalized(value.load());
}

void AAXExtParameter<float>::SetNormalizedDefaultValue(double normalizedValue)
{
    // The default is held to the taper's range; the current value stays as it is until
    // SetToDefaultValue.
    defaultValue =
        taperDelegate->ConstrainRealValue(taperDelegate->NormalizedToReal(normalizedValue));
}

double AAXExtParameter<float>::GetNormalizedDefaultValue() const
{
    return taperDelegate->RealToNormalized(defaultValue);
}

void AAXExtParameter<float>::SetToDefaultValue()
{
    SetValue(defaultValue);
}

void AAXExtParameter<float>::SetNumberOfSteps(uint32_t steps)
{
    numberOfSteps = steps;
}

uint32_t AAXExtParameter<float>::GetNumberOfSteps() const
{
    return numberOfSteps;
}

uint32_t AAXExtParameter<float>::GetStepValue() const
{
    const uint32_t steps = numberOfSteps;
    // Fewer than two steps leave no interval to work with: steps - 1 would be 0, or wrap to
    // 4294967295 for no steps.
    if (steps < 2)
    {
        return 0;
    }
    // Adding 0.5 makes the later cast round to the nearest step. With 5 steps, position 0.6 gives
    // 0.6 * 4 + 0.5 = 2.9, which is step 2.
    const double step = GetNormalizedValue() * double(steps - 1) + 0.5;
    // Both limits are tested as doubles before the cast, because converting a double outside the
    // range of uint32_t is undefined.
    if (step <= 0.0)
    {
        return 0;
    }
    if (step >= double(steps - 1))
    {
        return steps - 1;
    }
    return uint32_t(step);
}

void AAXExtParameter<float>::SetStepValue(uint32_t step)
{
    const uint32_t steps = numberOfSteps;
    if (steps < 2)
    {
        return;
    }
    // The reverse of GetStepValue: step 2 of 5 becomes 2 / 4 = 0.5. A step past the last, such as
    // 7, gives 1.75 and is pulled back to 1.0.
    double normalized = double(step) / double(steps - 1);
    if (normalized > 1.0)
    {
        normalized = 1.0;
    }
    if (normalized < 0.0)
    {
        normalized = 0.0;
    }
    SetNormalizedValue(normalized);
}

bool AAXExtParameter<float>::GetValueString(AAX_IString* text) const
{
    return displayDelegate->ValueToString(value.load(), text);
}

bool AAXExtParameter<float>::GetValueStringOfLength(int32_t, AAX_IString* text) const
{
    return displayDelegate->ValueToString(value.load(), text);
}

bool AAXExtParameter<float>::GetNormalizedValueFromString(const AAX_IString& text,
                                                          double* normalizedValue) const
{
    float real = 0.0f;
    if (!displayDelegate->StringToValue(text, &real))
    {
        return false;
    }
    // Written before the range test, so a false answer can still come with a changed output: in a
    // range of 0 to 10, text read as 12 does this. Unreadable text leaves the output alone.
    if (normalizedValue != nullptr)
    {
        *normalizedValue = taperDelegate->RealToNormalized(real);
    }
    return taperDelegate->GetMinimumValue() <= real && real <= taperDelegate->GetMaximumValue();
}

bool AAXExtParameter<float>::GetStringFromNormalizedValue(double normalizedValue,
                                                          AAX_IString& text) const
{
    // The text is produced before the range test here too, so it may be filled in although the
    // answer is false.
    const float real = taperDelegate->NormalizedToReal(normalizedValue);
    return displayDelegate->ValueToString(real, &text) &&
           taperDelegate->GetMinimumValue() <= real && real <= taperDelegate->GetMaximumValue();
}

bool AAXExtParameter<float>::GetStringFromNormalizedValueOfLength(double normalizedValue,
                                                                  int32_t maxLength,
                                                                  AAX_IString& text) const
{
    const float real = taperDelegate->NormalizedToReal(normalizedValue);
    return displayDelegate->ValueToString(real, maxLength, &text) &&
           taperDelegate->GetMinimumValue() <= real && real <= taperDelegate->GetMaximumValue();
}

bool AAXExtParameter<float>::SetValueFromString(const AAX_IString& text)
{
    float real = 0.0f;
    if (!displayDelegate->StringToValue(text, &real))
    {
        return false;
    }
    SetValue(real);
    // True says that the text was readable; with an automation delegate the change has only been
    // requested by now.
    return true;
}

// Of the four typed getters only the float one answers true. GenerateSingleValuePacket tries them
// in turn and relies on these refusals to choose the packet's layout.
bool AAXExtParameter<float>::GetValueAsBool(bool*) const
{
    return false;
}

bool AAXExtParameter<float>::GetValueAsInt32(int32_t*) const
{
    return false;
}

bool AAXExtParameter<float>::GetValueAsFloat(float* out) const
{
    // A null pointer still gets true, so the call can be used just to ask for the kind.
    if (out != nullptr)
    {
        *out = value.load();
    }
    return true;
}

bool AAXExtParameter<float>::GetValueAsDouble(double*) const
{
    return false;
}

bool AAXExtParameter<float>::SetValueWithBool(bool)
{
    return false;
}

bool AAXExtParameter<float>::SetValueWithInt32(int32_t)
{
    return false;
}

bool AAXExtParameter<float>::SetValueWithFloat(float newValue)
{
    // Tested here as well because SetValue drops such a value without telling, and this caller is
    // owed a false.
    if (!std::isfinite(newValue))
    {
        return false;
    }
    SetValue(newValue);
    return true;
}

bool AAXExtParameter<float>::SetValueWithDouble(double)
{
    return false;
}

void AAXExtParameter<float>::SetType(AAX_EParameterType newType)
{
    type = newType;
}

AAX_EParameterType AAXExtParameter<float>::GetType() const
{
    return type;
}

void AAXExtParameter<float>::SetOrientation(AAX_EParameterOrientation newOrientation)
{
    orientation = newOrientation;
}

AAX_EParameterOrientation AAXExtParameter<float>::GetOrientation() const
{
    return orientation;
}

void AAXExtParameter<float>::SetTaperDelegate(AAX_ITaperDelegateBase& taper, bool preserveValue)
{
    auto* typed = dynamic_cast<AAX_ITaperDelegate<float>*>(&taper);
    if (typed == nullptr)
    {
        return;
    }
    // Read while the old taper is still in place; the new one could give another position for the
    // same value.
    const double normalized = GetNormalizedValue();
    AAX_ITaperDelegate<float>* old = taperDelegate;
    // Cloned before the old taper is deleted, so passing in the parameter's own taper works.
    taperDelegate = typed->Clone();
    delete old;
    // An equal real value can have a new position: 5.0 lies at 0.5 in a linear range of 0 to 10
    // but at 0.25 in 0 to 20. The flag makes the next update store and post even when the real
    // value has not changed.
    forceUpdate.store(true);
    if (preserveValue)
    {
        SetValue(value.load());
    }
    else
    {
        // Keeps the position and lets the real value move: in the same example 0.5 turns 5.0 into
        // 10.0. This applies at once, whereas SetValue above sends a request if a delegate is
        // attached.
        UpdateNormalizedValue(normalized);
    }
}

void AAXExtParameter<float>::SetDisplayDelegate(AAX_IDisplayDelegateBase& display)
{
    auto* typed = dynamic_cast<AAX_IDisplayDelegate<float>*>(&display);
    if (typed == nullptr)
    {
        return;
    }
    AAX_IDisplayDelegate<float>* old = displayDelegate;
    displayDelegate = typed->Clone();
    delete old;
    if (automationDelegate != nullptr)
    {
        // The value has not moved, only its text may have, so the current position is posted again
        // to let the delegate know.
        automationDelegate->PostCurrentValue(identifier, GetNormalizedValue());
    }
}
