#pragma once

// A skin UI build without a window: the skin data of a skin, its parser and an elements handler
// over them, skin files written into a folder of the test's own, and a SKIN element whose end
// builds the widgets.

#include "SkinEngine/CGUISkinData.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TReturnCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "gui/CResourcesManager.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"
#include "tests/datamodel/overtime/CManualTimerProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

class CBuilderFixture : public ::testing::Test
{
protected:
    typedef Core::TArgReturnCommand<CBuilderFixture, bool, const Containers::IConstNamedAttributes&>
        TStart;
    typedef Core::TReturnCommand<CBuilderFixture, bool> TEnd;

    // "<SKIN>" body "</SKIN>" in a file of the test's folder.
    std::string WriteSkin(const std::string& body, const char* name = "skin.xml")
    {
        return folder.Write(name, "<SKIN>" + body + "</SKIN>");
    }

    // The full pass over body with the handler's element handlers; SKIN's end builds.
    bool Parse(const std::string& body)
    {
        parser.Reset();
        parser.SetRootElement("SKIN");
        handler.RegisterElementHandlers();
        parser.AddElementStartHandler("SKIN", new TStart(this, &CBuilderFixture::OnSkinStart));
        parser.AddElementEndHandler("SKIN", new TEnd(this, &CBuilderFixture::OnSkinEnd));
        parser.AddElementStartHandler("PROBE", new TStart(this, &CBuilderFixture::OnProbe));
        parser.AddElementEndHandler("PROBE", new TEnd(this, &CBuilderFixture::OnProbeEnd));
        return parser.Parse(WriteSkin(body).c_str());
    }

    bool PreParse(const std::string& body)
    {
        parser.Reset();
        parser.SetRootElement("SKIN");
        handler.RegisterPreParseHandlers();
        return parser.Parse(WriteSkin(body, "preparse.xml").c_str());
    }

    // PROBE elements run the test's code with their attributes.
    bool OnProbe(const Containers::IConstNamedAttributes& attributes)
    {
        return probe ? probe(attributes) : true;
    }
    bool OnProbeEnd() { return probeEnd ? probeEnd() : true; }

    virtual bool OnSkinStart(const Containers::IConstNamedAttributes&) { return true; }
    virtual bool OnSkinEnd()
    {
        builds.push_back(handler.GetOpenWidgetsCount());
        return handler.BuildWidgets();
    }

    std::vector<std::string> Errors() const { return Messages(log, 0); }
    std::vector<std::string> Infos() const { return Messages(log, 2); }

    template <class F> F* Find(const char* id)
    {
        return FindDynamicObject<F>(data.GetModel().GetObjects(), id, false);
    }

    ~CBuilderFixture() override
    {
        // What the build registered goes before the handler and the skin data.
        data.Disconnect();
    }

    CSkinFolder folder;
    DataModel::Tests::CManualTimerProvider timers;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser{&log};
    CGUISkinData data{&timers, nullptr, &log};
    CSkinUIElementsHandler handler{
        &log, &parser, &data, &GUI::CResourcesManager::GetInstance().graphicResources, nullptr};
    std::vector<int> builds;
    std::function<bool(const Containers::IConstNamedAttributes&)> probe;
    std::function<bool()> probeEnd;
};

} // namespace Orvex::SkinEngine::Testing
