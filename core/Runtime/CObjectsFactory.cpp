/*
 * Keeps a process-wide table from a joined pair of ids to a borrowed factory and creates objects
 * through it. Registration and lookup build their keys the same way, so an object is found under
 * exactly the pair it was registered with. The factory found is handed both ids again and may
 * still answer null. Nothing here locks, so registration has to be over before several threads
 * look up.
 */
#include "core/Runtime/CObjectsFactory.h"

#include <cstring>

namespace Orvex
{
namespace Runtime
{

namespace
{

// A starting bucket count, not a limit: the map grows beyond it.
const std::size_t kInitialKeys = 100;

// The registry key: classId + "-" + secondId.
Core::CCharString MakeKey(const char* classId, const char* secondId)
{
    Core::CCharString key(classId);
    key.Append("-");
    key.Append(secondId);
    return key;
}

} // namespace

// The text "AB" gives 5 * 65 + 66 = 391. Going through signed char makes the result independent of
// whether plain char is signed, and overflow simply wraps, as std::size_t is unsigned.
std::size_t CObjectsFactory::CKeyHash::operator()(const Core::CCharString& key) const
{
    std::size_t h = 0;
    for (const char* c = key.GetString(); *c != '\0'; ++c)
        h = 5 * h + static_cast<std::size_t>(static_cast<signed char>(*c));
    return h;
}

// Must agree with CKeyHash: both read the text up to its first zero byte, so equal keys hash
// alike.
bool CObjectsFactory::CKeyEquals::operator()(const Core::CCharString& a,
                                             const Core::CCharString& b) const
{
    return std::strcmp(a.GetString(), b.GetString()) == 0;
}

CObjectsFactory::CObjectsFactory() : factories(kInitialKeys) {}

CObjectsFactory::~CObjectsFactory() = default;

CObjectsFactory& CObjectsFactory::GetInstance()
{
    // Construct on first use: the first registering static initialiser creates it, whatever the
    // order in which translation units are initialised.
    static CObjectsFactory instance;
    return instance;
}

bool CObjectsFactory::Register(const char* classId, const char* secondId, IObjectFactory* factory)
{
    if (classId == nullptr || secondId == nullptr || factory == nullptr)
        return false;
    // emplace leaves an existing entry untouched and reports false in second.
    return factories.emplace(MakeKey(classId, secondId), factory).second;
}

void* CObjectsFactory::CreateObject(const char* classId, const char* interfaceId)
{
    if (classId == nullptr || interfaceId == nullptr)
        return nullptr;
    const auto found = factories.find(MakeKey(classId, interfaceId));
    if (found == factories.end())
        return nullptr;
    return found->second->CreateObject(classId, interfaceId);
}

void* CObjectsFactory::CreateClassObject(const char* classId)
{
    // Looks up the key "id-id", the one RegisterClassKey adds; a null id is refused by
    // CreateObject.
    return CreateObject(classId, classId);
}

int CObjectsFactory::GetCount() const
{
    return static_cast<int>(factories.size());
}

bool RegisterFactory(const char* classId, const char* secondId, IObjectFactory* factory)
{
    return CObjectsFactory::GetInstance().Register(classId, secondId, factory);
}

void* CreateObject(const char* classId, const char* interfaceId)
{
    return CObjectsFactory::GetInstance().CreateObject(classId, interfaceId);
}

} // namespace Runtime
} // namespace Orvex
