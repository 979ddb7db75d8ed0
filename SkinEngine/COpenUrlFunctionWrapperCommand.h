#pragma once

#include "SkinEngine/SkinObjectTypes.h"
#include "core/Core/ICommand.h"
#include "core/Core/IDisconnect.h"
#include "core/Core/TIConnect.h"

// The command of a FUNCTION_INVOKE_ACTION with the function "OpenUrl": executing it opens the
// text that its connected string holds at that moment with the system's opener. The string is
// borrowed (null until connected); the model disconnects the command before the string goes.
// Used on the thread that runs the skin model.
class COpenUrlFunctionWrapperCommand
    : public virtual Orvex::Core::ICommand,
      public virtual Orvex::Core::IDisconnect,
      public virtual Orvex::Core::TIConnect<Orvex::SkinEngine::TConstStringObject>
{
public:
    COpenUrlFunctionWrapperCommand();
    ~COpenUrlFunctionWrapperCommand() override;

    COpenUrlFunctionWrapperCommand(const COpenUrlFunctionWrapperCommand&) = delete;
    COpenUrlFunctionWrapperCommand& operator=(const COpenUrlFunctionWrapperCommand&) = delete;

    // Nothing without a string; a failing open is not reported.
    void Execute() override;
    // Remembers the string; no listener is attached.
    void Connect(Orvex::SkinEngine::TConstStringObject& source) override;
    void Disconnect() override;

    const Orvex::SkinEngine::TConstStringObject* GetString() const { return string; }

private:
    Orvex::SkinEngine::TConstStringObject* string;
};
