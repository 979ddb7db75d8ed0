#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "datamodel/IObjectInfo.h"

namespace Orvex::DataModel
{

// The plain description: a name and a comment, never null when read. Every setter notifies the
// info-changed provider, also when the text does not change.
class CObjectInfo : public virtual IObjectInfo
{
public:
    CObjectInfo(const char* name, const char* comment);
    CObjectInfo(const CObjectInfo& other);
    ~CObjectInfo() override;

    // Calls the virtual CopyFrom, so a derived description copies all it holds.
    CObjectInfo& operator=(const CObjectInfo& other);

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() const override;
    void SetName(const char* name) override;
    void SetComment(const char* comment) override;
    // Takes the other's name and comment and notifies once.
    virtual void CopyFrom(const IConstObjectInfo& other);

protected:
    // Name and comment from the other description, without notifying.
    void CopyNameAndComment(const IConstObjectInfo& other);
    void NotifyInfoChanged();

private:
    mutable Core::CEventProvider infoChanged;
    Core::CCharString name;
    Core::CCharString comment;
};

} // namespace Orvex::DataModel
