/*
 * Checks that the registry can create the core library's data buffer by its class id, with no
 * registration made here, and that the new buffer is empty.
 */
#include "core/Runtime/CObjectsFactory.h"
#include "core/Serialization/CDataBuffer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::Runtime;
using Orvex::Serialization::CDataBuffer;

// The data buffer registers itself from its own source file in the core library.
TEST(CoreClasses, DataBufferIsCreatedOnlyAsItsOwnClass)
{
    const char* classId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
    std::unique_ptr<CDataBuffer> buffer(
        static_cast<CDataBuffer*>(CObjectsFactory::GetInstance().CreateClassObject(classId)));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetSize(), 0);

    EXPECT_EQ(CreateObject(classId, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"), nullptr);
    // Differs from classId only in the case of one letter, 40A7 for 40a7, which is enough to miss
    // the key.
    EXPECT_EQ(CreateObject(classId, "{E39EF26D-BED5-40A7-8E3F-F563B4FC5CCE}"), nullptr);
}
