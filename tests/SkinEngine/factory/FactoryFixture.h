#pragma once

// Shared by the model factory, model object and attribute tests: a skin model with a timer
// pumped by hand, its parser and its factory, model sections written into files of the test's
// own, and elements whose handling a test supplies.

#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/FindDynamicObject.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "tests/SkinEngine/parser/SkinParserTestSupport.h"
#include "tests/datamodel/overtime/CManualTimerProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

// A start handler that runs a test's code.
class CCallbackHandler
    : public Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
{
public:
    typedef std::function<bool(const Containers::IConstNamedAttributes&)> TCallback;
    explicit CCallbackHandler(TCallback callback) : callback(std::move(callback)) {}
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        return callback(attributes);
    }

private:
    TCallback callback;
};

class CFactoryFixture : public ::testing::Test
{
protected:
    // "<MODEL>" body "</MODEL>" in a file of the test's folder.
    std::string WriteModel(const std::string& body, const char* name = "model.xml")
    {
        return folder.Write(name, "<MODEL>" + body + "</MODEL>");
    }

    // Without preParse every identifier counts as referenced; with it only what the section
    // refers to is created.
    bool Parse(const std::string& body, bool preParse = false)
    {
        return factory.ParseModel(WriteModel(body).c_str(), preParse);
    }

    // Parses "<MODEL>" element "</MODEL>" with only callback registered for the element name,
    // so that the factory's operations run while the parser reports that element as current.
    bool RunInElement(const char* name, const std::string& element,
                      CCallbackHandler::TCallback callback)
    {
        parser.Reset();
        parser.SetRootElement("MODEL");
        parser.AddElementStartHandler(name, new CCallbackHandler(std::move(callback)));
        return parser.Parse(WriteModel(element, "element.xml").c_str());
    }

    // The object published under id as F, or null (no error logged).
    template <class F> F* Find(const char* id)
    {
        return FindDynamicObject<F>(model.GetObjects(), id, false);
    }

    TParamObject& Param(const char* id)
    {
        TParamObject* param = Find<TParamObject>(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? *param : model.GetDefaultParam();
    }

    float ConstValue(const char* id)
    {
        TConstParamObject* param = Find<TConstParamObject>(id);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? param->GetValue() : -12345.0f;
    }

    // The value text of a description.
    static std::string Text(const DataModel::Objects::IConstParamInfo& info, float value)
    {
        char* text = nullptr;
        info.GetValueToText()->ValueToText(value, text);
        std::string out = text != nullptr ? text : "";
        delete[] text;
        return out;
    }

    static Containers::CNamedAttributes
    Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        Containers::CNamedAttributes set;
        for (const auto& pair : pairs)
        {
            set.SetAttribute(pair.first, pair.second);
        }
        return set;
    }

    std::vector<std::string> Errors() const { return Messages(log, 0); }
    std::vector<std::string> Warnings() const { return Messages(log, 1); }
    std::vector<std::string> Infos() const { return Messages(log, 2); }

    // Members in construction order: the factory goes first, the timers last.
    DataModel::Tests::CManualTimerProvider timers;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser{&log};
    CSkinModel model{&timers, nullptr, &log};
    CSkinModelFactory factory{&log, &parser, &model, nullptr};
    CSkinFolder folder;
};

} // namespace Orvex::SkinEngine::Testing
