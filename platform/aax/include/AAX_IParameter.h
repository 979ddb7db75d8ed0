#pragma once

// A host parameter: what the host sees of one plug-in parameter. Identifier, names, a real value
// with its normalised form in [0, 1], default, steps, value texts, and automation through the
// host's automation delegate. Owned by the plug-in's effect-parameters object. Identifier and
// names are read on the main thread; values are set from the main and the audio threads.

#include "AAX.h"

class AAX_IString;
class AAX_IAutomationDelegate;
class AAX_ITaperDelegateBase;
class AAX_IDisplayDelegateBase;

class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;

    virtual AAX_CParamID Identifier() const = 0;
    virtual void SetName(const AAX_IString& name) = 0;
    virtual const AAX_IString& Name() const = 0;
    virtual void AddShortenedName(const AAX_IString& name) = 0;
    virtual const AAX_IString& ShortenedName(int32_t length) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    virtual void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) = 0;
    virtual void Touch() = 0;
    virtual void Release() = 0;

    virtual void SetNormalizedValue(double normalizedValue) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue(double normalizedValue) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;
    virtual void SetNumberOfSteps(uint32_t steps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t GetStepValue() const = 0;
    virtual void SetStepValue(uint32_t step) = 0;

    virtual bool GetValueString(AAX_IString* text) const = 0;
    virtual bool GetValueStringOfLength(int32_t maxLength, AAX_IString* text) const = 0;
    virtual bool GetNormalizedValueFromString(const AAX_IString& text,
                                              double* normalizedValue) const = 0;
    virtual bool GetStringFromNormalizedValue(double normalizedValue, AAX_IString& text) const = 0;
    virtual bool GetStringFromNormalizedValueOfLength(double normalizedValue, int32_t maxLength,
                                                      AAX_IString& text) const = 0;
    virtual bool SetValueFromString(const AAX_IString& text) = 0;

    // Each answers false when the parameter does not hold a value of that kind.
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
    virtual bool SetValueWithBool(bool value) = 0;
    virtual bool SetValueWithInt32(int32_t value) = 0;
    virtual bool SetValueWithFloat(float value) = 0;
    virtual bool SetValueWithDouble(double value) = 0;

    virtual void SetType(AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetOrientation(AAX_EParameterOrientation orientation) = 0;
    virtual AAX_EParameterOrientation GetOrientation() const = 0;
    // The parameter keeps copies of the delegates.
    virtual void SetTaperDelegate(AAX_ITaperDelegateBase& taper, bool preserveValue) = 0;
    virtual void SetDisplayDelegate(AAX_IDisplayDelegateBase& display) = 0;

    // The host's new normalised value for the parameter.
    virtual void UpdateNormalizedValue(double normalizedValue) = 0;
};
