#pragma once

#include "datamodel/Objects/CConstCaptureString.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Objects
{

// The writable string capture object. SetValue ignores a text equal to the current one (null
// compares as ""); otherwise it stores through the virtual StoreValue and notifies once.
class CCaptureString : public CConstCaptureString,
                       public virtual TICaptureObject<const char*, IConstStringInfo>
{
public:
    // Empty text.
    CCaptureString();
    ~CCaptureString() override;

    void SetValue(const char* value) override;
    void BeginCapture() override;
    void EndCapture() override;
    // Stores a copy of the text (null empties it) without any notification; derived classes
    // may transform or act on what is stored.
    virtual void StoreValue(const char* value);
};

} // namespace Orvex::DataModel::Objects
