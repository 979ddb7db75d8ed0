#pragma once

// A skin UI build whose widgets go into a light container of the test's own, under a root cell
// the skin data owns: each widget the elements made can be looked at, in document order.

#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "layout/CGroupLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"
#include "tests/graphics/files/TestPNGFiles.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{

class CLightContainerFixture : public CBuilderFixture
{
protected:
    class CContainer : public GUI::CLightWidget
    {
    public:
        Graphics::I2DGraphics* GetContentGraphics() override { return &graphics; }
        Graphics::C2DEmptyGraphics graphics;
    };

    // The widgets go before the container.
    ~CLightContainerFixture() override { data.Unload(); }

    // A new root cell, owned by the skin data (and with it the cells placed in it), as the
    // handler's base state with the container as light parent.
    void InstallRoot(int textColor = 0)
    {
        root = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, 1);
        data.AddRootLayoutCell(root);
        CSkinUIElementsHandler::CHandlerState base;
        base.groupCell = root;
        base.lightParent = &container;
        base.textColor = textColor;
        handler.SetBaseState(base);
    }

    // As the pre-parse would: the skin refers to these identifiers.
    void Expose(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
        {
            handler.GetModelFactory().GetExposure().AddExposure(id);
            exposed.push_back(id);
        }
    }
    // The identifiers exposed so far, once more (after the handler forgot them).
    void ExposeAgain()
    {
        for (const std::string& id : exposed)
        {
            handler.GetModelFactory().GetExposure().AddExposure(id.c_str());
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
    Layout::CGroupLayoutCell* root = nullptr;
    std::vector<std::string> exposed;
};

} // namespace Orvex::SkinEngine::Testing
