// The preprocessor directives the parser handles itself.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"
#include "core/Core/IntToString.h"
#include "core/Core/StringFunctions.h"

#include <cstring>
#include <locale>
#include <memory>
#include <sstream>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

bool IsWholeInt(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0 &&
           static_cast<double>(static_cast<long long>(value)) == value;
}

} // namespace

// ---- Directives

bool CSkinParser::OnDefineStart(const Containers::IConstNamedAttributes&)
{
    definitionFlag = true;
    return true;
}

bool CSkinParser::OnDefineEnd()
{
    definitionFlag = false;
    return true;
}

bool CSkinParser::OnUndefineStart(const Containers::IConstNamedAttributes&)
{
    undefinitionFlag = true;
    return true;
}

bool CSkinParser::OnUndefineEnd()
{
    undefinitionFlag = false;
    return true;
}

bool CSkinParser::OnTemplateStart(const Containers::IConstNamedAttributes& attributes)
{
    templateFlag = true;
    return templateRecorder.StartDefinition(attributes);
}

bool CSkinParser::OnTemplateEnd()
{
    const bool result = templateRecorder.EndDefinition();
    templateFlag = false;
    return result;
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || *id == 0)
    {
        AddMessage(0, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    const char* override = attributes.GetAttribute("override");
    if (variables.Get(id) != nullptr && (override == nullptr || std::strcmp(override, "true") != 0))
    {
        Core::CCharString text(id);
        text.Append(" variable already in use. New definition will overwrite previous one.");
        AddMessage(1, text.GetString());
    }
    Core::CCharString value;
    if (const char* formula = attributes.GetAttribute("formula"))
    {
        if (!SpendFormula(formula))
            return false;
        const Formula::CFormulaCompiler compiler;
        Math::IConstant* constant = compiler.CompileConstantFormula(formula);
        if (constant == nullptr)
        {
            Core::CCharString text(id);
            text.Append(":'");
            text.AppendString(QuoteBounded(formula));
            text.Append("' is an invalid formula.");
            AddMessage(0, text.GetString());
            return false;
        }
        const float x = constant->GetValue();
        delete constant;
        if (IsWholeInt(static_cast<double>(x)))
            Core::IntToString(static_cast<int>(x), value, false);
        else
            FloatToString(x, value);
    }
    else
    {
        value.SetString(attributes.GetAttribute("value"));
    }
    variables.Set(id, value.GetString());
    return true;
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    const Core::CCharString name(id);
    const bool existed = id != nullptr && variables.Get(id) != nullptr;
    const bool result = OnVariable(attributes);
    // The element depth counts this element: the entry records the enclosing element's depth.
    if (name.GetLength() > 0 && !existed)
        variables.AddLocal(elementDepth - 1, name);
    return result;
}

void CSkinParser::FloatToString(const float& value, Core::CCharString& text)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(11);
    stream << static_cast<double>(value);
    text.SetString(stream.str().c_str());
}

bool CSkinParser::ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes,
                                       const char* name, int& value)
{
    const Core::CCharString text(attributes.GetAttribute(name));
    int parsed = 0;
    if (Core::ParseInt(text.GetString(), parsed, 10) == text.GetLength())
    {
        value = text.GetLength() > 0 ? parsed : 0;
        return true;
    }
    if (!SpendFormula(text.GetString()))
        return false;
    const Formula::CFormulaCompiler compiler;
    if (Math::IConstant* constant = compiler.CompileConstantFormula(text.GetString()))
    {
        const double x = static_cast<double>(constant->GetValue());
        delete constant;
        // A value without an int (not a number, out of range) counts as an invalid formula.
        if (x > -2147483649.0 && x < 2147483648.0)
        {
            value = static_cast<int>(x);
            return true;
        }
    }
    Core::CCharString message;
    message.Format("Line %d:'", GetCurrentLine());
    message.AppendString(text);
    message.Append("' is an invalid formula.");
    AddMessage(0, message.GetString());
    return false;
}

bool CSkinParser::OnRepeatStart(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    if (!ReadIntegerAttribute(attributes, "count", repeatCount))
    {
        repeatCount = 0;
        result = false;
    }
    if (!ReadIntegerAttribute(attributes, "start", repeatStart))
    {
        repeatStart = 0;
        result = false;
    }
    const char* indexList = attributes.GetAttribute("index_list");
    repeatIndexList.SetString(indexList);
    if (indexList != nullptr && attributes.GetAttribute("count") != nullptr)
        AddMessage(1, "REPEAT: index_list attribute overrides count attribute");
    repeatRecording = true;
    Containers::CNamedAttributes definition;
    definition.SetAttribute("id", "RepeatTemplate");
    repeatRecorder.StartDefinition(definition);
    const char* indexName = attributes.GetAttribute("index_name");
    repeatIndexName.SetString(indexName != nullptr ? indexName : "index");
    return result;
}

bool CSkinParser::OnRepeatEnd()
{
    repeatRecorder.EndDefinition();
    repeatRecording = false;
    IParsedTemplate* body = repeatRecorder.GetTemplatesMap().RemoveTemplate("RepeatTemplate");
    const int count = repeatCount;
    const int start = repeatStart;
    const Core::CCharString indexList(repeatIndexList);
    const Core::CCharString indexName(repeatIndexName);
    // The recorder is idle again before the replay, so that a REPEAT inside the body can use it.
    repeatRecorder.Clear();
    repeatCount = 0;
    repeatStart = 0;
    repeatIndexList.SetString(nullptr);
    repeatIndexName.SetString(nullptr);
    repeatRecording = false;
    if (body == nullptr)
        return true;

    const int cost = GetReplayCost(body);
    if (!CheckReplayLevels("REPEAT", cost))
    {
        delete body;
        return false;
    }
    // The passes replay from the loop of whoever handed this end over, one level inside the
    // REPEAT element; whether they could all run counts when they are done.
    replayLevels += cost;
    auto repeat = std::make_unique<CReplay>();
    repeat->kind = CReplay::EKind::Repeat;
    repeat->body = body;
    repeat->cost = cost;
    repeat->indexName = indexName;
    repeat->depth = elementDepth;
    if (indexList.GetLength() > 0)
    {
        repeat->fromList = true;
        Core::CCharStringTokenizer fields(indexList, ';');
        for (fields.First(); !fields.IsAtEnd(); fields.Next())
            repeat->indices.push_back(fields.GetToken());
    }
    else
    {
        repeat->count = count;
        repeat->start = start;
    }
    replays.push_back(std::move(repeat));
    return true;
}

bool CSkinParser::OnScript(const Containers::IConstNamedAttributes& attributes)
{
    if (attributes.GetAttribute("src") != nullptr)
    {
        AddMessage(1, "SCRIPT: current engine does not supports scripts.");
        return true;
    }
    AddMessage(0, "SCRIPT: missing mandatory src attribute.");
    return false;
}

// ---- Variables

void CSkinParserVariables::PopLocals(int elementDepth)
{
    while (!locals.empty() && elementDepth < locals.back().first)
    {
        variables.RemoveAttribute(locals.back().second.GetString());
        locals.pop_back();
    }
}

void CSkinParserVariables::Substitute(Containers::CNamedAttributes& attributes,
                                      std::size_t maxLength, bool& tooLong) const
{
    Containers::SubstituteNamesInAttributes(variables, attributes, '$', maxLength, tooLong);
}

bool CSkinParser::SubstituteVariables(const char* name, Containers::CNamedAttributes& attributes)
{
    bool tooLong = false;
    variables.Substitute(attributes, CSkinLoadBudget::MaxTextValue, tooLong);
    if (tooLong)
        return loadBudget.Refuse(name, "bytes in one attribute", CSkinLoadBudget::MaxTextValue);
    return loadBudget.SpendText(name, attributes);
}

} // namespace SkinEngine
} // namespace Orvex
