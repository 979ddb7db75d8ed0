/*
 * Passes a text between two threads through a pending and a current holder. StorePending fills the
 * pending one and reports whether there is something to publish; Publish later moves it into the
 * current one.
 */
#include "datamodel/Objects/CStringValueHolder.h"

#include "core/Core/CAutoLock.h"

namespace Orvex::DataModel::Objects
{

CStringValueHolder::CStringValueHolder() {}

CStringValueHolder::~CStringValueHolder() {}

const char* CStringValueHolder::Get() const
{
    return text.GetString();
}

void CStringValueHolder::Assign(const char* newText)
{
    Core::CAutoLock guard(lock);
    text.SetString(newText);
}

bool CStringValueHolder::IsEqualTo(const char* other) const
{
    Core::CAutoLock guard(lock);
    // Null is compared as "", matching how a null text is held.
    return text.IsEqualTo(other != nullptr ? other : "");
}

bool CStringValueHolder::Replace(const char* newText)
{
    Core::CAutoLock guard(lock);
    if (text.IsEqualTo(newText != nullptr ? newText : ""))
    {
        return false;
    }
    text.SetString(newText);
    return true;
}

bool CStringValueHolder::StorePending(CStringValueHolder& pending, const char* newText,
                                      CStringValueHolder& current)
{
    // Pending is locked before current, as in Publish; opposite orders could leave the two threads
    // waiting for each other.
    Core::CAutoLock pendingGuard(pending.lock);
    pending.text.SetString(newText);
    Core::CAutoLock currentGuard(current.lock);
    // False when the source has returned to the current text, as nothing is then left to publish.
    return !current.text.IsEqualTo(pending.text.GetString());
}

bool CStringValueHolder::Publish(CStringValueHolder& pending, CStringValueHolder& current)
{
    Core::CAutoLock pendingGuard(pending.lock);
    Core::CAutoLock currentGuard(current.lock);
    if (current.text.IsEqualTo(pending.text.GetString()))
    {
        return false;
    }
    current.text.SetString(pending.text.GetString());
    return true;
}

} // namespace Orvex::DataModel::Objects
