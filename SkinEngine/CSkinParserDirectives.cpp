// The directives the parser handles itself (variables, scripts), the numbers of a REPEAT, and
// the definitions an element goes through.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "core/Core/IntToString.h"
#include "core/Core/StringFunctions.h"

#include <cstring>
#include <locale>
#include <sstream>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// The range test comes first because converting NaN or a value beyond long long is undefined; NaN
// fails both comparisons. 3.0 passes, 3.5 does not, since its conversion gives 3.
bool IsWholeInt(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0 &&
           static_cast<double>(static_cast<long long>(value)) == value;
}

} // namespace

// ---- Directives

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || *id == 0)
    {
        AddMessage(0, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    const char* override = attributes.GetAttribute("override");
    // Only the exact text "true" silences the warning; either way the new value replaces the old
    // one below.
    if (variables.Get(id) != nullptr && (override == nullptr || std::strcmp(override, "true") != 0))
    {
        Core::CCharString text(id);
        text.Append(" variable already in use. New definition will overwrite previous one.");
        AddMessage(1, text.GetString());
    }
    Core::CCharString value;
    // A formula wins over a value attribute when both are given. Each failure returns before the
    // variable is set, so an earlier value stays.
    if (const char* formula = attributes.GetAttribute("formula"))
    {
        // Charged before compiling, so a formula past the bound never reaches the compiler.
        if (!loadBudget.SpendFormula(formula))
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
        // The compiled constant belongs to the caller, here and in ReadIntegerAttribute.
        delete constant;
        // A formula such as 6/2 is stored as "3", and negative zero as "0".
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
    // Must be asked before OnVariable, which sets the name. A name that already existed is not
    // recorded as local, so PopLocals leaves it in place with its new value.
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
    // The classic locale keeps the decimal point a '.' and adds no digit grouping, whatever the
    // global locale is.
    stream.imbue(std::locale::classic());
    // Eleven significant digits show the float's own rounding: 0.1 is written as 0.10000000149,
    // while 0.5 stays 0.5.
    stream.precision(11);
    stream << static_cast<double>(value);
    text.SetString(stream.str().c_str());
}

// Plain integers are read directly and anything else is compiled as a constant formula. On false,
// value is left untouched.
bool CSkinParser::ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes,
                                       const char* name, int& value)
{
    const Core::CCharString text(attributes.GetAttribute(name));
    int parsed = 0;
    // The parse must cover the whole text: "12" is taken here, "2*3" goes on to the compiler.
    if (Core::ParseInt(text.GetString(), parsed, 10) == text.GetLength())
    {
        value = text.GetLength() > 0 ? parsed : 0;
        return true;
    }
    if (!loadBudget.SpendFormula(text.GetString()))
        return false;
    const Formula::CFormulaCompiler compiler;
    if (Math::IConstant* constant = compiler.CompileConstantFormula(text.GetString()))
    {
        const double x = static_cast<double>(constant->GetValue());
        delete constant;
        // A value without an int (not a number, out of range) counts as an invalid formula.
        if (x > -2147483649.0 && x < 2147483648.0)
        {
            // The conversion drops the fraction towards zero: 7.9 gives 7 and -7.9 gives -7.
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

// ---- Definitions

bool CSkinParserDefinitions::Follow(EChain which, const char* name, const Core::CCharString& base,
                                    Core::CCharString* refusal)
{
    std::vector<Core::CCharString>& chain = Chain(which);
    // The chain holds up to 64 names; the next one is refused, and that message takes precedence
    // over a loop's.
    const bool full = static_cast<int>(chain.size()) >= MaxDefinitionChain;
    // With A based on B and B based on A, the first step stores A; the second finds its base A in
    // the chain and is refused.
    bool loops = base.IsEqualTo(name);
    for (const Core::CCharString& entry : chain)
        loops = loops || entry.IsEqualTo(base.GetString());
    if (!full && !loops)
    {
        // Only a true result adds an entry, so Leave must be called once for each true and not
        // after a refusal.
        chain.emplace_back(name);
        return true;
    }
    if (refusal == nullptr)
        return false;
    if (full)
    {
        refusal->Format("%s: invalid definition, more than %d nested base_type definitions", name,
                        MaxDefinitionChain);
    }
    else
    {
        refusal->SetString(name);
        refusal->Append(": invalid definition, the base_type chain loops back to '");
        refusal->AppendString(base);
        refusal->Append("'");
    }
    return false;
}

// ---- Variables

void CSkinParserVariables::PopLocals(int elementDepth)
{
    // Locals are removed newest first, stopping at the first one still in scope. One declared at
    // depth 4 is recorded with 3: a call with 3 keeps it, a call with 2 removes it.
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
    // The text is charged after substitution, so what the variables expand to counts towards the
    // budget.
    return loadBudget.SpendText(name, attributes);
}

} // namespace SkinEngine
} // namespace Orvex
