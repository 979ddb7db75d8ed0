/*
 * Checks the command templates, which bind an object pointer to a member function pointer and call
 * it from Execute. The tests mostly hold the commands through the interfaces they implement, run
 * them and read what the target recorded. CTarget appends each recorded call to one string, so the
 * order of calls is checked as well as their number. The last two tests cover the wrapper, which
 * joins a one-argument command and a value into a command without arguments.
 */
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgCommandWrapper.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TCommand.h"
#include "core/Core/TReturnCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvex::Core;

namespace
{

class CTarget
{
public:
    virtual ~CTarget() {}
    virtual void Run() { calls += "base;"; }
    void Show() const { ++constCalls; }
    void Take(int value) { calls += "take " + std::to_string(value) + ";"; }
    void Peek(const std::string& text) const { calls += "peek " + text + ";"; }
    void TakeText(const char* text) { seenText = text; }
    int Answer() { return 42; }
    bool Accept(const std::string& text) { return text == "yes"; }

    // Mutable because const members such as Peek must be able to record their calls too.
    mutable std::string calls;
    mutable int constCalls = 0;
    // Keeps the address it was given and not the characters, so a test can tell a passed pointer
    // from a copied text.
    const char* seenText = nullptr;
};

class CDerivedTarget : public CTarget
{
public:
    void Run() override { calls += "derived;"; }
};

class CReferenceTarget
{
public:
    void Read(const std::string& text) { seen = text; }
    std::string seen;
};

} // namespace

TEST(CommandTest, BoundCommandsCallTheirMemberOnTheirObject)
{
    CDerivedTarget target;
    std::unique_ptr<ICommand> run(new TCommand<CTarget>(&target, &CTarget::Run));
    std::unique_ptr<ICommand> show(new TConstCommand<CTarget>(&target, &CTarget::Show));
    run->Execute();
    run->Execute();
    show->Execute();
    // A virtual member is looked up when the command runs.
    EXPECT_EQ("derived;derived;", target.calls);
    EXPECT_EQ(1, target.constCalls);
}

TEST(CommandTest, ArgumentAndReturnCommandsPassArgumentsAndAnswerResults)
{
    CTarget target;
    std::unique_ptr<TIArgCommand<int>> take(new TArgCommand<CTarget, int>(&target, &CTarget::Take));
    std::unique_ptr<TIArgCommand<const std::string&>> peek(
        new TConstArgCommand<CTarget, const std::string&>(&target, &CTarget::Peek));
    std::unique_ptr<TIReturnCommand<int>> answer(
        new TReturnCommand<CTarget, int>(&target, &CTarget::Answer));
    std::unique_ptr<TIArgReturnCommand<bool, const std::string&>> accept(
        new TArgReturnCommand<CTarget, bool, const std::string&>(&target, &CTarget::Accept));

    take->Execute(7);
    // The argument type is a const string reference, so the literal becomes a temporary string
    // that lives until Execute returns.
    peek->Execute("x");
    EXPECT_EQ("take 7;peek x;", target.calls);
    EXPECT_EQ(42, answer->Execute());
    EXPECT_TRUE(accept->Execute("yes"));
    EXPECT_FALSE(accept->Execute("no"));
}

TEST(CommandTest, WrapperRunsItsOwnCopyWithTheStoredValue)
{
    CTarget target;
    typedef TArgCommand<CTarget, int> TTake;
    TTake take(&target, &CTarget::Take);
    int value = 3;
    std::unique_ptr<ICommand> wrapper(new TArgCommandWrapper<TTake>(take, value));
    value = 4; // the wrapper copied the value
    wrapper->Execute();
    // The second run shows that the stored value is not used up by the first.
    wrapper->Execute();
    EXPECT_EQ("take 3;take 3;", target.calls);
}

TEST(CommandTest, WrapperKeepsPointersAndReferencesNotWhatTheyReferTo)
{
    CTarget target;
    char text[] = "old";
    typedef TArgCommand<CTarget, const char*> TTakeText;
    // The inner command is a temporary that ends with this statement, so the wrapper has to run a
    // copy of it. The array decays to a pointer, and that pointer is the stored value.
    TArgCommandWrapper<TTakeText> pointerWrapper(TTakeText(&target, &CTarget::TakeText), text);
    pointerWrapper.Execute();
    // Compares addresses; a comparison of the characters would also pass for a copied text.
    EXPECT_EQ(text, target.seenText);

    CReferenceTarget reader;
    std::string source = "before";
    typedef TArgCommand<CReferenceTarget, const std::string&> TRead;
    TArgCommandWrapper<TRead> referenceWrapper(TRead(&reader, &CReferenceTarget::Read), source);
    source = "after"; // the wrapper reads the caller's object when it runs
    referenceWrapper.Execute();
    EXPECT_EQ("after", reader.seen);

    typedef TConstArgCommand<CTarget, const std::string&> TPeek;
    // source still holds "after" from the step above, and TakeText left calls empty, hence the
    // single "peek after;".
    TArgCommandWrapper<TPeek> constWrapper(TPeek(&target, &CTarget::Peek), source);
    constWrapper.Execute();
    EXPECT_EQ("peek after;", target.calls);
}
