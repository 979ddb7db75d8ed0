#include "aax/AAXExtParameterList.h"

#include "AAX_IParameter.h"

#include <string.h>

AAXExtParameterList::AAXExtParameterList() : automationDelegate(nullptr) {}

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
    return true;
}

void AAXExtParameterList::RemoveAll()
{
    for (AAX_IParameter* parameter : parameters)
    {
        delete parameter;
    }
    parameters.clear();
}

int32_t AAXExtParameterList::GetCount() const
{
    return int32_t(parameters.size());
}

AAX_IParameter* AAXExtParameterList::GetParameter(int32_t index) const
{
    if (index < 0 || index >= GetCount())
    {
        return nullptr;
    }
    return parameters[size_t(index)];
}

AAX_IParameter* AAXExtParameterList::GetParameter(AAX_CParamID id) const
{
    return GetParameter(GetParameterIndex(id));
}

int32_t AAXExtParameterList::GetParameterIndex(AAX_CParamID id) const
{
    if (id == nullptr)
    {
        return -1;
    }
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        if (strcmp(parameters[i]->Identifier(), id) == 0)
        {
            return int32_t(i);
        }
    }
    return -1;
}
