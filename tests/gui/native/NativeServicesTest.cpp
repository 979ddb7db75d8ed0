#include "tests/gui/native/CocoaTestSupport.h"

#include "core/Core/ICommand.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/COSXActionTarget.h"
#include "gui/Private/NativeServices.h"
#include "gui/RuntimeClasses.h"

#include <cstring>

using namespace Orvex;
using namespace Orvex::GUI::Private;
using GUITest::CocoaTest;

namespace
{

using NativeServicesTest = CocoaTest;

const char* CursorName(id cursor)
{
    return static_cast<NSCursor*>(cursor)->orvexCursorName();
}

TEST_F(NativeServicesTest, StandardCursorsByNumber)
{
    const struct
    {
        int type;
        const char* name;
    } cases[] = {{0, "arrow"},           {1, "pointingHand"},
                 {2, "crosshair"},       {3, "arrow"},
                 {4, "resizeUp"},        {5, "resizeLeftRight"},
                 {6, "resizeLeftRight"}, {7, "resizeUpDown"},
                 {8, "arrow"},           {10, "operationNotAllowed"},
                 {11, "arrow"},          {12, "IBeam"},
                 {13, "openHand"},       {14, "arrow"},
                 {-1, "arrow"}};
    for (const auto& c : cases)
    {
        EXPECT_STREQ(CursorName(GetStandardNativeCursor(c.type)), c.name) << "type " << c.type;
    }
    id created = CreateStandardNativeCursor(12);
    EXPECT_STREQ(CursorName(created), "IBeam");
    static_cast<NSCursor*>(created)->release();
}

TEST_F(NativeServicesTest, SettingACursorMakesItCurrent)
{
    SetNativeCursor(GetStandardNativeCursor(2));
    EXPECT_EQ(GetCurrentNativeCursor(), GetStandardNativeCursor(2));
    SetNativeCursor(window); // not a cursor
    EXPECT_EQ(GetCurrentNativeCursor(), GetStandardNativeCursor(2));
    SetNativeCursor(GetStandardNativeCursor(0));
    EXPECT_EQ(GetCurrentNativeCursor(), GetStandardNativeCursor(0));
}

TEST_F(NativeServicesTest, MousePositionFlipsInsideTheFirstScreen)
{
    OrvexDisplaySetMouseLocation(NSMakePoint(10.0f, 899.0f));
    EXPECT_TRUE(GetMouseScreenPosition().IsEqual(Core::C2DPoint(10, 0)));
    OrvexDisplaySetMouseLocation(NSMakePoint(10.7f, 0.0f));
    EXPECT_TRUE(GetMouseScreenPosition().IsEqual(Core::C2DPoint(10, 899)));
}

TEST_F(NativeServicesTest, SystemColoursByKind)
{
    EXPECT_EQ(GetSystemColor(0), Graphics::CColor(0, 0, 0));
    EXPECT_EQ(GetSystemColor(1), Graphics::CColor(255, 255, 255));
    EXPECT_EQ(GetSystemColor(2), Graphics::CColor(255, 255, 255));
    EXPECT_EQ(GetSystemColor(3), Graphics::CColor(0, 0, 0));
}

struct AlertSeen
{
    NSAlertStyle style = 99;
    std::string message;
    std::string informative;
};

NSInteger RecordAlert(NSAlert* alert, void* context)
{
    AlertSeen* seen = static_cast<AlertSeen*>(context);
    seen->style = alert->alertStyle();
    seen->message = alert->messageText()->UTF8String();
    seen->informative = alert->informativeText()->UTF8String();
    return NSAlertFirstButtonReturn;
}

TEST_F(NativeServicesTest, AlertsShowTheirStyleTitleAndText)
{
    const struct
    {
        void (*show)(const char*, const char*);
        NSAlertStyle style;
    } cases[] = {{&ShowErrorAlert, NSCriticalAlertStyle},
                 {&ShowWarningAlert, NSWarningAlertStyle},
                 {&ShowInfoAlert, NSInformationalAlertStyle}};
    for (const auto& c : cases)
    {
        AlertSeen seen;
        OrvexDisplaySetAlertResponder(&RecordAlert, &seen);
        c.show("The text", "The title");
        OrvexDisplaySetAlertResponder(nullptr, nullptr);
        EXPECT_EQ(seen.style, c.style);
        EXPECT_EQ(seen.message, "The title");
        EXPECT_EQ(seen.informative, "The text");
    }
}

class CCountingCommand : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

TEST_F(NativeServicesTest, ActionTargetsExecuteTheirCommand)
{
    CCountingCommand command;
    NSObject* target = static_cast<NSObject*>(CreateActionTarget(&command));
    ASSERT_NE(target, nullptr);
    objc_msgSend<void(id)>(target, OBJC_SEL("onAction:"), nullptr);
    objc_msgSend<void(id)>(target, OBJC_SEL("onAction:"), window);
    EXPECT_EQ(command.count, 2);

    NSObject* empty = static_cast<NSObject*>(CreateActionTarget(nullptr));
    objc_msgSend<void(id)>(empty, OBJC_SEL("onAction:"), nullptr);

    EXPECT_EQ(object_getClass(target), GetActionTargetClass());
    const std::string name = class_getName(GetActionTargetClass());
    EXPECT_EQ(name, std::string(GUI::GetImageClassPrefix()) + "COSXActionTarget");
    EXPECT_EQ(class_getSuperclass(GetActionTargetClass()), NSObject::classObject());
    target->release();
    empty->release();
}

TEST_F(NativeServicesTest, AutoreleaseScopeReleasesWhatWasAutoreleasedInside)
{
    NSObject* object = NSObject::alloc()->init();
    object->retain();
    {
        CAutoreleaseScope scope;
        object->autorelease();
        EXPECT_EQ(object->retainCount(), 2u);
    }
    EXPECT_EQ(object->retainCount(), 1u);
    object->release();
}

} // namespace
