/*
 * Keeps the parameters and their identifier pointers in two parallel vectors, fronted by a small
 * table keyed by identifier address. A lookup tries the table, then the listed addresses, then the
 * text, and AddParameter uses the same lookup to turn duplicates away. The automation delegate is
 * handed over as a parameter is added, so it has to be set first.
 */
#include "aax/AAXExtParameterList.h"

#include "AAX_IParameter.h"

#include <string.h>

AAXExtParameterList::AAXExtParameterList() : automationDelegate(nullptr), slots{} {}

AAXExtParameterList::~AAXExtParameterList()
{
    RemoveAll();
}

void AAXExtParameterList::SetAutomationDelegate(AAX_IAutomationDelegate* delegate)
{
    automationDelegate = delegate;
}

bool AAXExtParameterList::AddParameter(AAX_IParameter* parameter)
{
    if (parameter == nullptr || GetParameterIndex(parameter->Identifier()) >= 0)
    {
        return false;
    }
    parameter->SetAutomationDelegate(automationDelegate);
    parameters.push_back(parameter);
    identifiers.push_back(parameter->Identifier());
    uint16_t& slot = slots[SlotOf(identifiers.back())];
    // The first parameter to land in a slot keeps it; a later one is left to FindIndex. Index 0 is
    // stored as 1, and the size check keeps the number within 16 bits.
    if (slot == 0 && identifiers.size() < 0xFFFFu)
    {
        slot = uint16_t(identifiers.size());
    }
    return true;
}

void AAXExtParameterList::RemoveAll()
{
    for (AAX_IParameter* parameter : parameters)
    {
        delete parameter;
    }
    parameters.clear();
    identifiers.clear();
    // A slot left filled would index into the emptied identifier vector at the next lookup.
    for (uint16_t& slot : slots)
    {
        slot = 0;
    }
}

int32_t AAXExtParameterList::GetCount() const
{
    return int32_t(parameters.size());
}

AAX_IParameter* AAXExtParameterList::GetParameter(AAX_CParamID id) const
{
    return GetParameter(GetParameterIndex(id));
}

int32_t AAXExtParameterList::FindIndex(AAX_CParamID id) const
{
    if (id == nullptr)
    {
        return -1;
    }
    const size_t count = identifiers.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (identifiers[i] == id)
        {
            return int32_t(i);
        }
    }
    // Reached when the caller passes its own copy of the text, whose address matches no entry.
    for (size_t i = 0; i < count; ++i)
    {
        if (strcmp(identifiers[i], id) == 0)
        {
            return int32_t(i);
        }
    }
    return -1;
}
