#pragma once

// A skin UI build whose widgets go into a light container of the test's own, so that the test
// can look at each widget the elements made, in document order.

#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"
#include "tests/graphics/files/TestPNGFiles.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

class CWidgetElementsFixture : public CBuilderFixture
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
        // The skin data owns the root cell, and with it the cells placed in it.
        auto* root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        base.lightParent = &container;
        handler.SetBaseState(base);
        // As the pre-parse would: the user interface refers to the tests' model objects.
        Expose({"a", "b", "c", "d", "e", "f", "g", "shape", "s"});
    }

    // The widgets go before the container.
    ~CWidgetElementsFixture() override { data.Unload(); }

    // As the pre-parse would: the skin refers to these identifiers.
    void Expose(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            handler.GetModelFactory().GetExposure().AddExposure(id);
        }
    }

    // The widgets placed so far, in document order.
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
    // Every message of the log, for failure reports.
    std::string Log() const
    {
        std::string text;
        for (int type = 0; type < 3; ++type)
        {
            for (const std::string& message : Messages(log, type))
            {
                text += message + "\n";
            }
        }
        return text;
    }

    typedef std::pair<int, int> TSize;
    static TSize XY(const Core::C2DPoint& point) { return TSize(point.x, point.y); }
    TSize ContentSize(GUI::ILightWidget& widget)
    {
        return XY(widget.GetContentGraphics()->GetSize());
    }

    TParamObject* Param(const char* id) { return Find<TParamObject>(id); }
    TConstParamObject* ConstParam(const char* id) { return Find<TConstParamObject>(id); }

    // An opaque picture of the size in the skin folder.
    void WriteImage(const char* name, int width, int height)
    {
        std::vector<unsigned char> samples(static_cast<size_t>(width * height * 3), 128);
        ASSERT_TRUE(TestPNGFiles::WritePNG(folder.Write(name, ""),
                                           TestPNGFiles::RGB(width, height, samples)));
    }

    CContainer container;
};

} // namespace Orvex::SkinEngine::Testing
