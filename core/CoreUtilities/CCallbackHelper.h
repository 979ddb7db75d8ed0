#pragma once

namespace Orvex
{
namespace Core
{
class ICommand;
class IEventProvider;
} // namespace Core

namespace CoreUtilities
{

// Ties one listener's registration to the helper's lifetime: the listener is added to the
// provider at construction and removed at destruction. Both are borrowed and must outlive the
// helper; the listener is never deleted here.
class CCallbackHelper
{
public:
    CCallbackHelper(Core::IEventProvider& provider, Core::ICommand* listener);
    virtual ~CCallbackHelper();

    CCallbackHelper(const CCallbackHelper&) = delete;
    CCallbackHelper& operator=(const CCallbackHelper&) = delete;

private:
    Core::IEventProvider* provider;
    Core::ICommand* listener;
};

} // namespace CoreUtilities
} // namespace Orvex
