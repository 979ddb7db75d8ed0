#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "datamodel/Objects/CStringInfo.h"
#include "datamodel/TIConstCaptureObject.h"

namespace Orvex::DataModel::Objects
{

// A string capture object, read side: a text with a string description (blank name, comment
// and default). Its clients cannot capture it.
class CConstCaptureString : public virtual TIConstCaptureObject<const char*, IConstStringInfo>
{
public:
    // The text is copied; null gives an empty text.
    explicit CConstCaptureString(const char* text);
    ~CConstCaptureString() override;

    CConstCaptureString(const CConstCaptureString&) = delete;
    CConstCaptureString& operator=(const CConstCaptureString&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    // Never null; valid until the text changes.
    const char* GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstStringInfo& GetInfo() const override;
    // The description, for its owner to edit in place.
    CStringInfo& GetInfo();
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

protected:
    CStringInfo info;
    Core::CCharString text;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    bool captured;
};

} // namespace Orvex::DataModel::Objects
