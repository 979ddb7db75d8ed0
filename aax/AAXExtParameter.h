#pragma once

// The host parameter for real values of type T: identifier, names with shorter variants, the
// value with its normalised form through a taper delegate, texts through a display delegate,
// steps, and automation through the host's automation delegate. Only float values are provided.
//
// A value set on the plug-in's side (SetValue) goes to the host as touch, set request and
// release; the value itself changes when the host answers with UpdateNormalizedValue. Without an
// automation delegate the value is applied at once. Values are set from the main and the audio
// threads; the value and the force-update flag are atomics for that reason. Names, delegates and
// steps are set at initialisation on the main thread.

#include "AAX_IParameter.h"
#include "aax/AAXExtString.h"

#include <atomic>
#include <map>

template <typename T> class AAX_ITaperDelegate;
template <typename T> class AAX_IDisplayDelegate;

template <typename T> class AAXExtParameter;

template <> class AAXExtParameter<float> : public AAX_IParameter
{
public:
    // The identifier is cut to the 31 characters its field holds. The parameter keeps copies of
    // both delegates and starts at the default.
    AAXExtParameter(AAX_CParamID identifier, const AAX_IString& name, float defaultValue,
                    const AAX_ITaperDelegate<float>& taper,
                    const AAX_IDisplayDelegate<float>& display, bool automatable);
    ~AAXExtParameter() override;
    AAXExtParameter(const AAXExtParameter&) = delete;
    AAXExtParameter& operator=(const AAXExtParameter&) = delete;

    AAX_CParamID Identifier() const override;
    void SetName(const AAX_IString& name) override;
    const AAX_IString& Name() const override;
    void AddShortenedName(const AAX_IString& name) override;
    const AAX_IString& ShortenedName(int32_t length) const override;
    void ClearShortenedNames() override;
    bool Automatable() const override;
    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override;
    void Touch() override;
    void Release() override;

    void SetNormalizedValue(double normalizedValue) override;
    double GetNormalizedValue() const override;
    void SetNormalizedDefaultValue(double normalizedValue) override;
    double GetNormalizedDefaultValue() const override;
    void SetToDefaultValue() override;
    void SetNumberOfSteps(uint32_t steps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t GetStepValue() const override;
    void SetStepValue(uint32_t step) override;

    bool GetValueString(AAX_IString* text) const override;
    bool GetValueStringOfLength(int32_t maxLength, AAX_IString* text) const override;
    bool GetNormalizedValueFromString(const AAX_IString& text,
                                      double* normalizedValue) const override;
    bool GetStringFromNormalizedValue(double normalizedValue, AAX_IString& text) const override;
    bool GetStringFromNormalizedValueOfLength(double normalizedValue, int32_t maxLength,
                                              AAX_IString& text) const override;
    bool SetValueFromString(const AAX_IString& text) override;

    bool GetValueAsBool(bool* value) const override;
    bool GetValueAsInt32(int32_t* value) const override;
    bool GetValueAsFloat(float* value) const override;
    bool GetValueAsDouble(double* value) const override;
    bool SetValueWithBool(bool value) override;
    bool SetValueWithInt32(int32_t value) override;
    bool SetValueWithFloat(float value) override;
    bool SetValueWithDouble(double value) override;

    void SetType(AAX_EParameterType type) override;
    AAX_EParameterType GetType() const override;
    void SetOrientation(AAX_EParameterOrientation orientation) override;
    AAX_EParameterOrientation GetOrientation() const override;
    void SetTaperDelegate(AAX_ITaperDelegateBase& taper, bool preserveValue) override;
    void SetDisplayDelegate(AAX_IDisplayDelegateBase& display) override;

    void UpdateNormalizedValue(double normalizedValue) override;

    // The real value: sent to the host as a set request, or applied at once without delegate.
    void SetValue(float value);
    float GetValue() const { return value.load(); }
    float GetDefaultValue() const { return defaultValue; }
    const AAX_ITaperDelegate<float>& GetTaperDelegate() const { return *taperDelegate; }

protected:
    AAX_IAutomationDelegate* GetAutomationDelegate() const { return automationDelegate; }
    // UpdateNormalizedValue with the taper's real value for normalizedValue (a finite number)
    // already at hand.
    void UpdateNormalizedValueTo(double normalizedValue, float real);

private:
    static constexpr int kIdentifierSize = 32;

    char identifier[kIdentifierSize];
    AAXExtString name;
    std::map<int32_t, AAXExtString> shortenedNames;
    bool automatable;
    uint32_t numberOfSteps;
    AAX_EParameterType type;
    AAX_EParameterOrientation orientation;
    AAX_ITaperDelegate<float>* taperDelegate;
    AAX_IDisplayDelegate<float>* displayDelegate;
    AAX_IAutomationDelegate* automationDelegate;
    std::atomic<bool> forceUpdate;
    std::atomic<float> value;
    float defaultValue;
};
