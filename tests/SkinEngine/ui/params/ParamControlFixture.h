#pragma once

// The light-container build of the parameter control tests, with the parameter control elements
// registered and the root layout cell at hand to lay the widgets out.

#include "SkinEngine/ui/SkinUIParamControlElements.h"
#include "core/Core/C2DRectangle.h"
#include "tests/SkinEngine/ui/builder/LightContainerFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

class CParamControlFixture : public CLightContainerFixture
{
protected:
    void SetUp() override
    {
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterParamControlElementHandlers);
        InstallRoot();
    }

    // Unloads what the last build made and starts again from an empty root.
    void Reload()
    {
        data.Unload();
        handler.Clear();
        InstallRoot();
    }

    // The pre-parse, which learns the model objects the user interface refers to, then the
    // full pass.
    bool Build(const std::string& body) { return PreParse(body) && Parse(body); }

    typedef std::pair<int, int> TSize;
    static TSize Size(const Core::C2DPoint& point) { return TSize(point.x, point.y); }
    static TSize Size(const Core::C2DSize& size) { return TSize(size.width, size.height); }
    TSize ContentSize(GUI::ILightWidget& widget)
    {
        return Size(widget.GetContentGraphics()->GetSize());
    }

    // Lays the whole tree out from the top-left corner.
    void LayOut()
    {
        root->RecomputeSize();
        root->Arrange(Core::C2DRectangle(0, 0, 0, 0));
    }

    bool HasMessageEndingWith(const std::vector<std::string>& messages, const std::string& end)
    {
        return std::any_of(messages.begin(), messages.end(),
                           [&end](const std::string& text)
                           {
                               return text.size() >= end.size() &&
                                      text.compare(text.size() - end.size(), end.size(), end) == 0;
                           });
    }
};

} // namespace Orvex::SkinEngine::Testing
