#pragma once

#include "core/Runtime/CObjectsFactory.h"
#include "core/Runtime/TObjectFactory.h"
#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/IReadDataStream.h"

namespace Orvex
{
namespace Serialization
{

// Reads the typed form that CTypeSerializer writes and creates the object through the class
// registry, asking for the interface T (whose id comes from T::GetInterfaceId or a
// Runtime::TInterfaceIdOf specialisation). After a successful read GetObject gives the new
// object, or null for a stored null object; the caller owns it. The deserializer never deletes
// an object it handed out; a half-read object is deleted before the read answers false.
template <class T> class TRuntimeDeSerializer : public virtual IDeSerialize
{
public:
    TRuntimeDeSerializer() : object(nullptr) {}

    T* GetObject() const { return object; }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        object = nullptr;
        // A present but unreadable flag counts as a null object.
        bool isNull = true;
        if (!stream.ReadBool("isNull", isNull))
            return false;
        if (isNull)
            return true;
        char* classId = nullptr;
        if (!stream.ReadString("type", classId))
            return false;
        void* created = Runtime::CreateObject(classId, Runtime::TInterfaceIdOf<T>::Get());
        delete[] classId;
        if (created == nullptr)
            return false;
        T* candidate = static_cast<T*>(created);
        if (!stream.ReadObject("content", static_cast<IDeSerialize&>(*candidate)))
        {
            delete candidate;
            return false;
        }
        object = candidate;
        return true;
    }

private:
    T* object;
};

} // namespace Serialization
} // namespace Orvex
