/*
 * Drives one parser over a skin file twice, with different element handlers for each pass. The
 * first pass sets a flag that the second one needs and uses up. Both passes reset the parser, name
 * the root element, register handlers and define the model variables before they parse. The
 * elements handler keeps the state built up on the way, and closing the root element unwinds it
 * and builds the widgets.
 */
#include "SkinEngine/ui/CSkinUIFactory.h"

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinWindow.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TReturnCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "gui/CResourcesManager.h"

namespace Orvex::SkinEngine
{

namespace
{

typedef Core::TArgReturnCommand<CSkinUIFactory, bool, const Containers::IConstNamedAttributes&>
    TFactoryStart;
typedef Core::TReturnCommand<CSkinUIFactory, bool> TFactoryEnd;

} // namespace

// The window must not be null, as its skin data is fetched at once. The resources and the log may
// be null.
CSkinUIFactory::CSkinUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser,
                               ISkinWindow* window, GUI::CResourcesManager* resources)
    : log(log), parser(parser), preParsed(false), window(window), lightRoot(false),
      elementsHandler(log, parser, window->GetSkinData(),
                      resources != nullptr ? &resources->graphicResources : nullptr, nullptr)
{
    ResetState();
    RegisterHandlers();
}

CSkinUIFactory::~CSkinUIFactory()
{
    ResetState();
}

void CSkinUIFactory::RegisterHandlers()
{
    parser->AddElementStartHandler("SKIN", new TFactoryStart(this, &CSkinUIFactory::OnSkinStart));
    parser->AddElementEndHandler("SKIN", new TFactoryEnd(this, &CSkinUIFactory::OnSkinEnd));
    elementsHandler.RegisterElementHandlers();
}

bool CSkinUIFactory::PreParseModel(const char* file)
{
    preParsed = true;
    parser->Reset();
    parser->SetRootElement("SKIN");
    AddMessage(2, "Pre-Parsing the model...");
    elementsHandler.RegisterPreParseHandlers();
    elementsHandler.GetModelFactory().DefineParserVariables();
    preParsed = parser->Parse(file);
    return preParsed;
}

bool CSkinUIFactory::ParseSkin(const char* file)
{
    // An earlier successful pre-parse is used; otherwise it runs now, and its failure skips the
    // full pass.
    if (preParsed || PreParseModel(file))
    {
        AddMessage(2, "Parsing the skin...");
        parser->Reset();
        parser->SetRootElement("SKIN");
        RegisterHandlers();
        elementsHandler.GetModelFactory().DefineParserVariables();
        if (parser->Parse(file))
        {
            // Cleared on success and failure alike, so the next call pre-parses again.
            preParsed = false;
            return true;
        }
    }
    AddMessage(0, "Fatal error: skin parsing failed");
    preParsed = false;
    return false;
}

Containers::INamedAttributes* CSkinUIFactory::GetVariables()
{
    return &elementsHandler.GetModelFactory().GetVariables();
}

void CSkinUIFactory::ResetState()
{
    elementsHandler.SetBaseState(CSkinUIElementsHandler::CHandlerState());
    elementsHandler.Clear();
}

bool CSkinUIFactory::OnSkinEnd()
{
    // Undoes the pushes from the inside out. A light root added one more parent and one more
    // element, and all of them must be gone before the widgets are built.
    elementsHandler.PopWidgetParent();
    if (lightRoot)
    {
        elementsHandler.PopWidgetParent();
        elementsHandler.PopElement();
    }
    elementsHandler.PopElement();
    return elementsHandler.BuildWidgets();
}

void CSkinUIFactory::AddMessage(int type, const char* text) const
{
    if (log != nullptr)
    {
        log->AddMessage(type, text, 0);
    }
}

} // namespace Orvex::SkinEngine
