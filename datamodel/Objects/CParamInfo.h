#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TOwnership.h"
#include "datamodel/Objects/IParamInfo.h"
#include "datamodel/Objects/IParamValueToText.h"

namespace Orvex::DataModel::Objects
{

// The description of a float parameter. Nothing ties min, max and default together. The range
// setters and SetType notify only on a change (NaN is never stored by them); the text setters
// and SetValueToText notify always; copies made by construction notify nothing.
class CParamInfo : public virtual IParamInfo
{
public:
    // Texts are copied (null stays null). Without a converter the description makes and owns a
    // default one: "%.0f" for types 0, 1 and 3, "%.2f" otherwise, in the template "{value}".
    CParamInfo(int type = TypeFloat, float min = 0.0f, float max = 0.0f, float defaultValue = 0.0f,
               const char* name = nullptr, const char* unit = nullptr,
               const char* comment = nullptr, IParamValueToText* converter = nullptr,
               int owned = 1);
    // The copies own a clone of the other's converter.
    CParamInfo(const CParamInfo& other);
    CParamInfo(const IConstParamInfo& other);
    ~CParamInfo() override;

    CParamInfo& operator=(const CParamInfo& other);
    CParamInfo& operator=(const IConstParamInfo& other);

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() const override;
    int GetType() const override;
    const char* GetUnit() const override;
    IParamValueToText* GetValueToText() const override;
    float GetMin() const override;
    float GetDefault() const override;
    float GetMax() const override;

    void SetType(int type) override;
    void SetName(const char* name) override;
    void SetUnit(const char* unit) override;
    void SetComment(const char* comment) override;
    void SetMin(float min) override;
    void SetDefault(float value) override;
    void SetMax(float max) override;
    void SetValueToText(IParamValueToText* converter, int owned) override;
    void CopyFrom(const IConstParamInfo& other) override;

private:
    // Stores value when it compares different from field; answers whether it did.
    static bool StoreIfDifferent(float& field, float value);
    void NotifyInfoChanged();

    int type;
    char* name;
    char* unit;
    char* comment;
    float min;
    float max;
    float defaultValue;
    Core::TOwnership<IParamValueToText> converter;
    mutable Core::CEventProvider infoChanged;
};

} // namespace Orvex::DataModel::Objects
