// At unload the live adapters give their views their own classes back before the run-time
// classes are disposed of. The check runs from an exit handler registered after the class
// registry was made and before the adapters list is, so it runs between the two destructions.

#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/CRuntimeClassRegistry.h"
#include "gui/CWidgetAdapter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace Orvex;

namespace
{

NSView* host = nullptr;
std::string adoptedClassName;

void CheckAtUnload()
{
    const bool ownClass = object_getClass(host) == NSView::classObject();
    const bool classStillThere = objc_getClass(adoptedClassName.c_str()) != nullptr;
    if (!ownClass || !classStillThere)
    {
        std::fprintf(stderr, "unload order: own class %d, adapter class still there %d\n",
                     ownClass ? 1 : 0, classStillThere ? 1 : 0);
        _exit(1);
    }
}

TEST(AdapterUnloadTest, AnAdapterLeftAtUnloadGivesItsViewBackBeforeTheClassesGo)
{
    GUI::CRuntimeClassRegistry::GetInstance();
    std::atexit(&CheckAtUnload);
    host = GUITest::MakeView(NSMakeRect(0, 0, 50, 50)); // kept until the process ends
    ASSERT_NE(GUI::FindOrMakeWidgetAdapter(host), nullptr);
    adoptedClassName = class_getName(object_getClass(host));
    EXPECT_NE(object_getClass(host), NSView::classObject());
}

} // namespace
