#pragma once

// Shared by the skin parser, template and preprocessor tests: a recorder of the elements that
// reach registered handlers, skin files written into a folder of the test's own, and the message
// log read as texts.

#include "SkinEngine/CSkinParser.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TReturnCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

// "NAME(a=1,b=2)" with the attributes sorted by name.
inline std::string Describe(const std::string& name, const Containers::IConstNamedAttributes& set)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(set.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        set.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next())
        pairs.emplace_back(names->GetCurrent(), values->GetCurrent());
    std::sort(pairs.begin(), pairs.end());
    std::string text = name;
    if (!pairs.empty())
    {
        text += "(";
        for (std::size_t i = 0; i < pairs.size(); ++i)
            text += (i > 0 ? "," : "") + pairs[i].first + "=" + pairs[i].second;
        text += ")";
    }
    return text;
}

// Records "NAME(attributes)" at each start and "/NAME" at each end of the elements it is
// registered for; handlers answer the result given at registration.
class CElementRecorder
{
public:
    class CStart : public Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
    {
    public:
        CStart(CElementRecorder* owner, std::string name, bool result)
            : owner(owner), name(std::move(name)), result(result)
        {
        }
        bool Execute(const Containers::IConstNamedAttributes& attributes) override
        {
            owner->events.push_back(Describe(name, attributes));
            return result;
        }

    private:
        CElementRecorder* owner;
        std::string name;
        bool result;
    };

    class CEnd : public Core::TIReturnCommand<bool>
    {
    public:
        CEnd(CElementRecorder* owner, std::string name) : owner(owner), name(std::move(name)) {}
        bool Execute() override
        {
            owner->events.push_back("/" + name);
            return true;
        }

    private:
        CElementRecorder* owner;
        std::string name;
    };

    void Register(CSkinParser& parser, std::initializer_list<const char*> names, bool result = true)
    {
        for (const char* name : names)
        {
            parser.AddElementStartHandler(name, new CStart(this, name, result));
            parser.AddElementEndHandler(name, new CEnd(this, name));
        }
    }

    std::vector<std::string> events;
};

// A folder of skin files for one test, emptied when the test starts.
class CSkinFolder
{
public:
    CSkinFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(OrvexTest::ProcessFolder()) / "skins" /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Writes text into the file name (folders below are made) and answers its path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string Folder() const { return folder.string() + "/"; }

private:
    std::filesystem::path folder;
};

// The texts of the log's entries of one type (-1: all), in order.
inline std::vector<std::string> Messages(const CoreUtilities::CMemMessageLog& log, int type = -1)
{
    std::vector<std::string> texts;
    for (int i = 0; i < log.GetEntriesCount(); ++i)
        if (type < 0 || log.GetEntry(i)->type == type)
            texts.emplace_back(log.GetEntry(i)->text.GetString());
    return texts;
}

// The events of a skin parsed with the recorder registered for names.
struct CParseResult
{
    bool result = false;
    std::vector<std::string> events;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> infos;
};

inline CParseResult ParseSkin(const std::string& path, std::initializer_list<const char*> names,
                              const char* root = nullptr)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CElementRecorder recorder;
    parser.SetRootElement(root);
    recorder.Register(parser, names);
    CParseResult out;
    out.result = parser.Parse(path.c_str());
    out.events = recorder.events;
    out.errors = Messages(log, 0);
    out.warnings = Messages(log, 1);
    out.infos = Messages(log, 2);
    return out;
}

using Events = std::vector<std::string>;

} // namespace Orvex::SkinEngine::Testing
