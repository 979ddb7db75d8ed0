#pragma once

// A skin UI build whose parameter controls go into a light container of the test's own, with
// the parameter control elements registered, pictures written into the skin folder, and the
// root layout cell at hand to lay the widgets out.

#include "SkinEngine/ui/SkinUIParamControlElements.h"
#include "core/Core/C2DRectangle.h"
#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"
#include "tests/graphics/files/TestPNGFiles.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

class CParamControlFixture : public CBuilderFixture
{
protected:
    class CContainer : public GUI::CLightWidget
    {
    public:
        Graphics::I2DGraphics* GetContentGraphics() override { return &graphics; }
        Graphics::C2DEmptyGraphics graphics;
    };

    void SetUp() override
    {
        CSkinUIElementsHandler::AddElementRegistrar(&RegisterParamControlElementHandlers);
        SetUpRoot();
    }

    // Unloads what the last build made and starts again from an empty root.
    void Reload()
    {
        data.Unload();
        handler.Clear();
        SetUpRoot();
    }

    void SetUpRoot()
    {
        // The skin data owns the root cell, and with it the cells placed in it.
        root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        base.lightParent = &container;
        handler.SetBaseState(base);
    }

    // The pre-parse, which learns the model objects the user interface refers to, then the
    // full pass.
    bool Build(const std::string& body) { return PreParse(body) && Parse(body); }

    // The widgets go before the container.
    ~CParamControlFixture() override { data.Unload(); }

    // As the pre-parse would: the skin refers to these identifiers.
    void Expose(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            handler.GetModelFactory().GetExposure().AddExposure(id);
        }
    }

    std::vector<GUI::ILightWidget*> Widgets()
    {
        std::vector<GUI::ILightWidget*> widgets;
        std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> it(
            container.CreateChildIterator());
        for (it->First(); !it->IsDone(); it->Next())
        {
            widgets.push_back(it->GetCurrent());
        }
        return widgets;
    }

    template <class W> W* Widget(size_t index = 0)
    {
        std::vector<GUI::ILightWidget*> widgets = Widgets();
        return index < widgets.size() ? dynamic_cast<W*>(widgets[index]) : nullptr;
    }

    std::vector<std::string> Warnings() const { return Messages(log, 1); }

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

    TParamObject* Param(const char* id) { return Find<TParamObject>(id); }

    // An opaque picture of the size in the skin folder.
    void WriteImage(const char* name, int width, int height)
    {
        std::vector<unsigned char> samples(static_cast<size_t>(width * height * 3), 128);
        ASSERT_TRUE(TestPNGFiles::WritePNG(folder.Write(name, ""),
                                           TestPNGFiles::RGB(width, height, samples)));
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

    CContainer container;
    Layout::CGroupLayoutCell* root = nullptr;
};

} // namespace Orvex::SkinEngine::Testing
