/*
 * Forks a child that runs one step under an RLIMIT_FSIZE cap and turns how the child ended into
 * one integer for the parent.
 */
#include "FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int RunWithFileSizeLimit(qint64 limit, const std::function<int()> &step)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            _exit(99);
        // The clamp keeps 99 for a failed setrlimit: a step returning 120 exits as 98, and one
        // returning -5 exits as 0.
        _exit(qBound(0, step(), 98));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
