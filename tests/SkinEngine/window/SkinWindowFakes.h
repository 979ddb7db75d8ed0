#pragma once

#include "SkinEngine/ISkinUIBuilder.h"
#include "SkinEngine/ISkinUIFactory.h"
#include "SkinEngine/ISkinWindow.h"
#include "core/CoreUtilities/CMemMessageLog.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Tests
{

// What the fake skin UI factory does when a skin is parsed: its answer, given the window and
// the parse log.
typedef std::function<bool(ISkinWindow& window, CoreUtilities::CMemMessageLog& log)> TParseScript;

// A skin UI factory that journals its calls and runs a script in place of a parse.
class CFakeSkinUIFactory : public ISkinUIFactory
{
public:
    CFakeSkinUIFactory(CoreUtilities::CMemMessageLog* log, ISkinWindow* window,
                       std::vector<std::string>& journal, TParseScript& script,
                       bool& preParseResult)
        : log(log), window(window), journal(journal), script(script), preParseResult(preParseResult)
    {
    }
    bool PreParseModel(const char* file) override
    {
        journal.push_back(std::string("preparse ") + file);
        return preParseResult;
    }
    bool ParseSkin(const char* file) override
    {
        journal.push_back(std::string("parse ") + file);
        return script ? script(*window, *log) : true;
    }
    void ResetState() override { journal.push_back("reset"); }

private:
    CoreUtilities::CMemMessageLog* log;
    ISkinWindow* window;
    std::vector<std::string>& journal;
    TParseScript& script;
    bool& preParseResult;
};

// Registered for the lifetime of a test.
class CFakeSkinUIBuilder : public ISkinUIBuilder
{
public:
    CFakeSkinUIBuilder() { SetSkinUIBuilder(this); }
    ~CFakeSkinUIBuilder() override { SetSkinUIBuilder(nullptr); }

    ISkinUIFactory* CreateUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser*,
                                    ISkinWindow* window, GUI::CResourcesManager*) override
    {
        return new CFakeSkinUIFactory(log, window, journal, script, preParseResult);
    }
    ISkinUIElementsHandler* CreateElementsHandler(CoreUtilities::CMemMessageLog*, CSkinParser*,
                                                  ISkinUI*, Graphics::CGraphicResourcesManager*,
                                                  ISkinUI*) override
    {
        return nullptr;
    }

    std::vector<std::string> journal;
    TParseScript script;
    bool preParseResult = true;
};

} // namespace Orvex::SkinEngine::Tests
