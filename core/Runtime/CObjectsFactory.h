#pragma once

#include "core/Core/CCharString.h"
#include "core/Runtime/IObjectFactory.h"

#include <cstddef>
#include <unordered_map>

namespace Orvex
{
namespace Runtime
{

// The process-wide class registry: maps the key classId + "-" + secondId (secondId being the class
// id again or an interface id) to the factory that creates the object. Filled while the bundle
// loads, by the static initialisers of the creatable classes (see TClassRegistration); afterwards
// only read, from any thread, without a lock. Borrows its factories and never deletes them.
class CObjectsFactory : public IObjectFactory
{
public:
    // Made on first use, so that a static initialiser of any translation unit may register;
    // destroyed at unload.
    static CObjectsFactory& GetInstance();

    // Adds the key with its factory; false, keeping the earlier factory, when the key is present.
    // Only at load time.
    bool Register(const char* classId, const char* secondId, IObjectFactory* factory);

    // What the factory registered under classId + "-" + interfaceId creates; null when the key is
    // absent or an id is null.
    void* CreateObject(const char* classId, const char* interfaceId) override;
    void* CreateClassObject(const char* classId) override;

    // Number of registered keys.
    int GetCount() const;

    CObjectsFactory(const CObjectsFactory&) = delete;
    CObjectsFactory& operator=(const CObjectsFactory&) = delete;

private:
    CObjectsFactory();
    ~CObjectsFactory() override;

    struct CKeyHash
    {
        std::size_t operator()(const Core::CCharString& key) const;
    };
    struct CKeyEquals
    {
        bool operator()(const Core::CCharString& a, const Core::CCharString& b) const;
    };

    std::unordered_map<Core::CCharString, IObjectFactory*, CKeyHash, CKeyEquals> factories;
};

// CObjectsFactory::GetInstance().Register(...): what the registration code of every class calls.
bool RegisterFactory(const char* classId, const char* secondId, IObjectFactory* factory);

// CObjectsFactory::GetInstance().CreateObject(...): a new object of the class for the requested
// interface, owned by the caller, or null.
void* CreateObject(const char* classId, const char* interfaceId);

} // namespace Runtime
} // namespace Orvex
