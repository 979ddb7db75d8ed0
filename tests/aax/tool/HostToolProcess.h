#pragma once
// The host tool run as its own process, as a user runs it: its exit status, what the system
// measured of it, and what it wrote to standard error.

#include "tests/aax/tool/HostToolTestSupport.h"
#include "tests/support/TestFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace HostToolProcess
{

constexpr long kGigabyteInKilobytes = 1024L * 1024L;
// The processor time a hostile skin may cost the editor: 10 s in an optimised build. Without
// optimisation, as in the sanitizer build the tests run in, the same work takes about three times
// as long (6,000 knobs: 6 to 7.5 s on a quiet machine, over 13 s on one loaded three times over),
// so the bound is doubled there; what the bounds catch (a cost that grows with the square of the
// skin, a reading repeated per name) costs several times more.
#if defined(__OPTIMIZE__)
constexpr double kMaxSkinSeconds = 10.0;
#else
constexpr double kMaxSkinSeconds = 20.0;
#endif

struct CRun
{
    int status = -1;
    double cpuSeconds = 0;
    long maxResidentKilobytes = 0;
    std::string err;
};

// The program with a configuration folder of the test's own; a guard ends a run that would
// never end.
inline CRun RunTool(const std::vector<std::string>& arguments, const std::string& config)
{
    const std::string errors = OrvexTest::TestFolder() + "/tool.err";
    const pid_t child = fork();
    if (child == 0)
    {
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(err, 2);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        signal(SIGALRM, SIG_DFL);
        alarm(120);
        HostToolTest::ExecProgram(ORVEX_HOST_TOOL, arguments);
    }
    CRun run;
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child)
    {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                         usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
        run.maxResidentKilobytes = usage.ru_maxrss;
    }
    run.err = HostToolTest::ReadText(errors);
    return run;
}

// A bundle (its path) copied afresh into the test's folder, whatever an earlier copy there held:
// root the copy, data its data folder (Skins/, Model/), for a test to write its own skin into.
struct CBundleCopy
{
    explicit CBundleCopy(const std::string& bundle)
    {
        const std::string name = bundle.substr(bundle.find_last_of('/') + 1);
        root = OrvexTest::TestFolder() + "/" + name;
        data = root + "/Contents/x86_64-linux/" + name.substr(0, name.find_last_of('.')) + " data";
        const std::string command =
            "rm -rf '" + root + "' && cp -r '" + bundle + "' '" + root + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }
    std::string root;
    std::string data;
};

// The stack every thread of a program started meanwhile gets (the soft limit), put back after.
class CStackLimit
{
public:
    explicit CStackLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_STACK, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        EXPECT_EQ(0, setrlimit(RLIMIT_STACK, &limited));
    }
    ~CStackLimit() { setrlimit(RLIMIT_STACK, &previous); }
    CStackLimit(const CStackLimit&) = delete;
    CStackLimit& operator=(const CStackLimit&) = delete;

private:
    rlimit previous{};
};

} // namespace HostToolProcess
