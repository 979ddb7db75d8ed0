#include "SkinEngine/COpenUrlFunctionWrapperCommand.h"

#include "gui/PlatformServices.h"

COpenUrlFunctionWrapperCommand::COpenUrlFunctionWrapperCommand() : string(nullptr) {}

COpenUrlFunctionWrapperCommand::~COpenUrlFunctionWrapperCommand() {}

void COpenUrlFunctionWrapperCommand::Execute()
{
    if (string != nullptr)
    {
        // Read at each execution: the address follows later changes of the string.
        Orvex::GUI::ShellOpen(string->GetValue());
    }
}

void COpenUrlFunctionWrapperCommand::Connect(Orvex::SkinEngine::TConstStringObject& source)
{
    string = &source;
}

void COpenUrlFunctionWrapperCommand::Disconnect()
{
    string = nullptr;
}
