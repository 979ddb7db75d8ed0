/*
 * Checks that AAXExtPacketDispatcher posts the fields whose packets are dirty, and that
 * AAXExtMutex lets its owning thread pass while others wait. The fixture connects a dispatcher to
 * three parameters and to a controller that records what is posted. Dispatch runs the handler of a
 * dirty packet, here the dispatcher's own GenerateSingleValuePacket, and the result arrives in
 * PostPacket, where the tests read it. Because that handler calls back into the dispatcher on the
 * same thread, the dispatch tests rely on the pass-through that the lock test checks by itself.
 */
#include "tests/aax/adapter/CTestEffectParameters.h"

#include "AAX_IController.h"
#include "aax/AAXExtMutex.h"
#include "aax/AAXExtPacketDispatcher.h"
#include "tests/support/TestThread.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

struct CPosted
{
    AAX_CFieldIndex field;
    std::vector<unsigned char> data;
};

class CRecordingController : public AAX_IController
{
public:
    AAX_Result GetSampleRate(AAX_CSampleRate*) const override { return 0; }
    AAX_Result GetInputStemFormat(AAX_EStemFormat*) const override { return 0; }
    AAX_Result GetOutputStemFormat(AAX_EStemFormat*) const override { return 0; }
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Copies the bytes, so a test can read them after the call whatever becomes of the
        // caller's buffer.
        posted.push_back({field, std::vector<unsigned char>(bytes, bytes + size)});
        return 0;
    }
    AAX_Result SetSignalLatency(int32_t) override { return 0; }
    AAX_Result GetSignalLatency(int32_t*) const override { return 0; }
    AAX_Result GetNextMIDIPacket(AAX_CFieldIndex*, AAX_CMidiPacket*) override { return -1; }

    std::vector<CPosted> posted;
};

// A single-value packet is expected to be exactly the bytes of one float.
float PostedFloat(const CPosted& posted)
{
    float value = 0.0f;
    EXPECT_EQ(sizeof(value), posted.data.size());
    memcpy(&value, posted.data.data(), sizeof(value));
    return value;
}

class PacketDispatcher : public ::testing::Test
{
protected:
    // The values 1, 2 and 3 differ so that a posted float tells which parameter filled the packet.
    // The parameters are added before Initialize, because that is when EffectInit passes them to
    // the list, and the dispatcher is connected last, once they exist.
    PacketDispatcher() : parameters(new CTestEffectParameters())
    {
        parameters->Add(CTestEffectParameters::MakeParameter("a", "A", 0, 10, 1));
        parameters->Add(CTestEffectParameters::MakeParameter("b", "B", 0, 10, 2));
        parameters->Add(CTestEffectParameters::MakeParameter("c", "C", 0, 10, 3));
        parameters->Initialize(nullptr);
        dispatcher.Initialize(&controller, parameters);
    }
    ~PacketDispatcher() override { parameters->Release(); }

    // Binds the identifier to a field, with the dispatcher itself as the object whose method fills
    // the packet.
    AAX_Result Register(const char* id, AAX_CFieldIndex field)
    {
        return dispatcher.RegisterPacket(
            id, field,
            AAXExtPacketDispatcher::CHandler(&dispatcher,
                                             &AAXExtPacketDispatcher::GenerateSingleValuePacket));
    }

    // Declared before the dispatcher, which is given its address, so that it is destroyed after
    // it.
    CRecordingController controller;
    CTestEffectParameters* parameters;
    AAXExtPacketDispatcher dispatcher;
};

TEST_F(PacketDispatcher, IdentifiersSharingAFieldPostItOnceFilledByTheFirst)
{
    // "b" is registered ahead of "a" on the same field, yet the value expected at the end is 1,
    // that of "a", and not 2. The first is therefore not the one registered first.
    ASSERT_EQ(AAX_SUCCESS, Register("b", 0));
    ASSERT_EQ(AAX_SUCCESS, Register("a", 0));
    ASSERT_EQ(AAX_SUCCESS, Register("c", 1));
    // New packets start dirty: the first dispatch posts both fields.
    EXPECT_EQ(AAX_SUCCESS, dispatcher.Dispatch());
    ASSERT_EQ(2u, controller.posted.size());
    controller.posted.clear();
    // Posting cleared the dirty marks, so a second dispatch with no change in between sends
    // nothing.
    EXPECT_EQ(AAX_SUCCESS, dispatcher.Dispatch());
    EXPECT_TRUE(controller.posted.empty());

    // Marking one of the two identifiers is enough to send the shared field, though the other one
    // supplies its value.
    EXPECT_EQ(AAX_SUCCESS, dispatcher.SetDirty("b", true));
    EXPECT_EQ(AAX_SUCCESS, dispatcher.Dispatch());
    ASSERT_EQ(1u, controller.posted.size());
    EXPECT_EQ(0, controller.posted[0].field);
    // The handler that runs re-enters the dispatcher on the same thread: it must not wait.
    EXPECT_EQ(1.0f, PostedFloat(controller.posted[0]));
}

TEST_F(PacketDispatcher, AParameterWithoutAValueSendsNothing)
{
    // No parameter has this identifier. Registering it succeeds all the same, and the failure
    // appears when the packet is to be filled.
    ASSERT_EQ(AAX_SUCCESS, Register("missing", 2));
    EXPECT_EQ(AAX_SUCCESS, dispatcher.Dispatch());
    EXPECT_TRUE(controller.posted.empty());
    AAX_CPacket packet(2);
    // Called directly, the handler returns the error; Dispatch above reports success and just
    // leaves the packet out.
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, dispatcher.GenerateSingleValuePacket("missing", packet));
}

TEST(OwnerThreadLock, TheOwnerPassesThroughAndOthersWait)
{
    AAXExtMutex lock;
    // The result tells whether this call took the hold. Two calls are made on this thread, yet the
    // one Unlock further down frees the lock, so a caller should unlock only after a true.
    ASSERT_TRUE(lock.Lock());
    // The owner locking again neither blocks nor takes a second hold.
    EXPECT_FALSE(lock.Lock());

    std::atomic<bool> taken(false);
    // Zero means that the other thread has not yet published its id, so there is nothing to look
    // up.
    std::atomic<pid_t> otherId(0);
    OrvexTest::CTestThread other("the other thread took the lock once it was free",
                                 [&]
                                 {
                                     // Comes before Lock on purpose: if this call did free the
                                     // lock, the Lock below would succeed at once and taken would
                                     // be true while the first thread still believes it is the
                                     // owner.
                                     lock.Unlock(); // not the owner: does nothing
                                     // Published before Lock, since afterwards the thread may be
                                     // blocked and could no longer tell whom to watch.
                                     otherId = OrvexTest::ThreadId();
                                     EXPECT_TRUE(lock.Lock());
                                     taken = true;
                                     lock.Unlock();
                                 });
    // Checked once the other thread waits in Lock (or got past it).
    EXPECT_TRUE(OrvexTest::WaitFor(
        [&] { return taken || (otherId != 0 && OrvexTest::IsBlocked(otherId)); }))
        << "the other thread neither took the lock nor waited for it";
    // Waiting for the blocked state first gives this check its meaning; made too early, it would
    // pass merely because the other thread had not reached Lock.
    EXPECT_FALSE(taken);
    lock.Unlock();
    // After the join the other thread has finished with the locals it uses by reference, and taken
    // has its final value.
    other.Join();
    EXPECT_TRUE(taken);
}

} // namespace
