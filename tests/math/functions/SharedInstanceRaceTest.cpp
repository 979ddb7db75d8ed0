/*
 * Checks that the shared function instances can be created and used from several threads. One test
 * holds threads at an atomic flag, releases them into GetInstance together and compares the
 * pointers they got; the other evaluates two instances concurrently and counts wrong results.
 */
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

using namespace Orvex::Math;

// Threads released together all ask for a shared instance that nobody has used yet.
template <class T> void ExpectOneObjectUnderRacingFirstCalls()
{
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    // Sized in advance so that each thread writes only its own element and needs no lock. The
    // elements are read after the joins.
    std::vector<T*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(
            [&, i]
            {
                // Spins, so that the threads leave together; bounded like every wait.
                const auto end = std::chrono::steady_clock::now() +
                                 std::chrono::duration<double>(OrvexTest::kPatience);
                while (!go.load() && std::chrono::steady_clock::now() < end)
                    std::this_thread::yield();
                seen[i] = T::GetInstance();
                // The clone is a separate object owned by the caller; the shared instance itself
                // must not be deleted.
                delete seen[i]->Clone();
            });
    go.store(true);
    for (std::thread& t : threads)
        t.join();
    for (T* instance : seen)
        EXPECT_EQ(instance, T::GetInstance());
}

TEST(SharedInstances, RacingFirstCallsBuildOneObject)
{
    // The race is real only if nothing earlier in the process has asked for these two instances.
    ExpectOneObjectUnderRacingFirstCalls<TFunction<&FunctionsLibrary::Cosh>>();
    ExpectOneObjectUnderRacingFirstCalls<TBinaryFunction<&FunctionsLibrary::GreaterThan>>();
}

TEST(SharedInstances, AreEvaluatedFromManyThreadsAtOnce)
{
    const IFunction& curve = *TFunction<&FunctionsLibrary::NormLog2>::GetInstance();
    const IBinaryFunction& surface = *TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance();
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(
            [&]
            {
                for (int k = 0; k < 1000; ++k)
                    if (curve.Evaluate(1.0f) != 1.0f || surface.Evaluate(1.0f, 2.0f) != 3.0f)
                        ++mismatches;
            });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
