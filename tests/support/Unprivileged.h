#pragma once
// Runs a check where file permissions hold. Root writes into read-only folders,
// so as root the check runs in a child process that has become "nobody";
// otherwise it runs right here. The check returns 0 when it passed.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace test {

/// What RunUnprivileged returns when it could not drop root (the check did not run).
constexpr int kNoUnprivilegedUser = 77;

inline int RunUnprivileged(const std::function<int()>& check) {
    if (geteuid() != 0) return check();
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid < 0) return kNoUnprivilegedUser;
    if (pid == 0) {
        const gid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(kNoUnprivilegedUser);
        const int result = check();
        std::fflush(nullptr);
        _exit(result);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return kNoUnprivilegedUser;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace test
