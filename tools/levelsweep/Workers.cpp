/*
 * Spreads the runs of a sweep over child processes and holds both ends of the line protocol
 * between them. runInWorkers joins each child to itself by two pipes, hands it one job line, polls
 * for result lines and answers each with the next job; serveJobs is the loop on the child's side.
 * A worker holds at most one job at a time, so its death costs no more than that job. Closing a
 * worker's input is the signal to stop. The field order in the encoders is the wire format, so the
 * decoders must change with them.
 */
#include "tools/levelsweep/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tests/support/Emulator.h"

namespace levelsweep {
namespace {

// A write to a pipe may take only part of the text, so the loop goes on from the bytes already
// accepted.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads what is there into buffer; false at the end of the input or on an error.
bool readSome(int fd, std::string& buffer) {
    // One successful read per call, which blocks while the pipe is empty. A line may arrive in
    // pieces, so the text is appended and takeLine decides when a line is whole.
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

// Takes the first whole line out of buffer.
bool takeLine(std::string& buffer, std::string& line) {
    // Without a newline the buffer is left as it is, and the partial line waits for the next read.
    const size_t end = buffer.find('\n');
    if (end == std::string::npos) return false;
    line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    return true;
}

// A descriptor of -1 means closed or not started; finish and the poll loop both rely on that.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    int job = -1;  // index of the job it plays, -1 when idle
    std::string buffer;
};

// A cross-built sweep runs under its build's emulator; its workers must too, as
// the machine may have no binfmt handler for them (test::Spawn puts it first).
// Their path is the real one: under the emulator /proc/self/exe would name the emulator.
std::string workerPath(const std::string& exe) {
    if (test::EmulatorWords().empty()) return exe;
    char real[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink(exe.c_str(), real, sizeof real - 1);
    return n > 0 ? std::string(real, static_cast<size_t>(n)) : exe;
}

bool spawn(const std::string& exe, const std::vector<std::string>& args, Worker& w, std::string& error) {
    int in[2], out[2];
    // Close-on-exec keeps these ends out of workers started later. A sibling holding a copy of
    // in[1] would keep this worker's input open after the parent closed it, and the worker would
    // never see the end. The copies made by dup2 on 0 and 1 do not carry the flag, so the child
    // keeps those.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> argv = {workerPath(exe)};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.emplace_back("--worker");
    const int rc = test::Spawn(&w.pid, argv, &actions);
    // The parent then drops its copies of the child's ends. If it kept out[1], the death of the
    // worker would never show as the end of its output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        error = "cannot start " + exe + ": " + std::strerror(rc);
        ::close(in[1]);
        ::close(out[0]);
        return false;
    }
    w.toWorker = in[1];
    w.fromWorker = out[0];
    w.job = -1;
    w.buffer.clear();
    return true;
}

// Closing the input comes before the wait, because a worker blocked in read exits only once its
// input ends. The fields go back to -1, so a second call, or a call on a slot that never started,
// does nothing.
void finish(Worker& w) {
    if (w.toWorker >= 0) ::close(w.toWorker);
    if (w.fromWorker >= 0) ::close(w.fromWorker);
    w.toWorker = w.fromWorker = -1;
    if (w.pid > 0) {
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    w.pid = -1;
}

}  // namespace

std::string runName(const Job& job) {
    return "level" + std::to_string(job.level) + "-" + job.mode + "-v" + std::to_string(job.variant);
}

// Level 12, mode normal, variant 3 becomes "12 normal 3". The decoder splits at white space, so a
// mode must be a single word.
std::string encodeJob(const Job& job) {
    return std::to_string(job.level) + " " + job.mode + " " + std::to_string(job.variant);
}

bool decodeJob(const std::string& line, Job& job) {
    std::istringstream in(line);
    return static_cast<bool>(in >> job.level >> job.mode >> job.variant);
}

// Times keep three decimals and positions and velocities one, so a decoded result is rounded. The
// newline that ends the line is added by the caller.
std::string encodeResult(const JobResult& r) {
    char figures[256];
    const RunResult& x = r.result;
    std::snprintf(figures, sizeof figures, " %s %.3f %d %d %d %.3f %.1f %.1f %.1f %.1f", endingName(x.ending),
                  static_cast<double>(x.seconds), x.stars, x.livesLost, x.bricksLeft,
                  static_cast<double>(x.stallSeconds), static_cast<double>(x.ball.x),
                  static_cast<double>(x.ball.y), static_cast<double>(x.velocity.x),
                  static_cast<double>(x.velocity.y));
    return encodeJob(r.job) + figures;
}

// On false, r may already be partly filled, so callers must not use it.
bool decodeResult(const std::string& line, JobResult& r) {
    std::istringstream in(line);
    std::string ending;
    RunResult& x = r.result;
    if (!(in >> r.job.level >> r.job.mode >> r.job.variant >> ending >> x.seconds >> x.stars >> x.livesLost >>
          x.bricksLeft >> x.stallSeconds >> x.ball.x >> x.ball.y >> x.velocity.x >> x.velocity.y))
        return false;
    return endingFromName(ending, x.ending);
}

int serveJobs(const RunSetup& base, int inFd, int outFd) {
    std::string buffer, line;
    for (;;) {
        // All whole lines in the buffer are played before the next read, which could block while a
        // job is already waiting.
        while (takeLine(buffer, line)) {
            JobResult r;
            if (!decodeJob(line, r.job)) {
                std::fprintf(stderr, "levelsweep worker: cannot read the job \"%s\"\n", line.c_str());
                return 2;
            }
            // Copied afresh for each job, as base holds folders where setup needs file paths:
            // level12-normal-v3.png inside the screenshot folder, for instance.
            RunSetup setup = base;
            setup.level = r.job.level;
            setup.mode = r.job.mode;
            setup.variant = r.job.variant;
            if (!base.screenshot.empty()) setup.screenshot = base.screenshot + "/" + runName(r.job) + ".png";
            if (!base.record.empty()) setup.record = base.record + "/" + runName(r.job) + ".replay";
            r.result = playVariant(setup);
            if (!writeAll(outFd, encodeResult(r) + "\n")) return 1;
        }
        if (!readSome(inFd, buffer)) return 0;
    }
}

bool runInWorkers(const std::string& exe, const std::vector<std::string>& args, int processes,
                  const std::vector<Job>& jobs, const std::function<void(const JobResult&)>& onResult,
                  std::string& error) {
    // A worker that dies must not take the sweep with it through a write to its pipe.
    ::signal(SIGPIPE, SIG_IGN);
    // No more workers than jobs, and at least one: 8 processes for 3 jobs give 3 workers. An empty
    // job list still starts one, whose input is closed at once, and the call returns true.
    std::vector<Worker> workers(static_cast<size_t>(std::max(1, std::min<int>(processes, jobs.size()))));
    size_t next = 0, done = 0;
    auto handOut = [&](Worker& w) {
        if (next >= jobs.size()) {
            ::close(w.toWorker);  // the end of its input: it exits
            w.toWorker = -1;
            return;
        }
        w.job = static_cast<int>(next++);
        // A worker that died before it could read shows as the end of its output below.
        (void)writeAll(w.toWorker, encodeJob(jobs[static_cast<size_t>(w.job)]) + "\n");
    };
    int running = 0;
    // The first failed start ends the loop, but the sweep goes on with the workers already
    // running, and their success clears the error.
    for (Worker& w : workers) {
        if (!spawn(exe, args, w, error)) break;
        ++running;
        handOut(w);
    }
    if (running == 0) return false;
    error.clear();

    std::vector<pollfd> fds;
    while (done < jobs.size() && running > 0) {
        fds.clear();
        // Rebuilt on each pass so that fds[i] belongs to workers[i]. Finished slots hold -1, which
        // poll skips.
        for (const Worker& w : workers) fds.push_back({w.fromWorker, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("poll failed: ") + std::strerror(errno);
            break;
        }
        for (size_t i = 0; i < workers.size(); ++i) {
            Worker& w = workers[i];
            if (w.fromWorker < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // Even when this read meets the end, lines already buffered are taken first, before
            // the worker is treated as gone.
            const bool open = readSome(w.fromWorker, w.buffer);
            std::string line;
            while (takeLine(w.buffer, line)) {
                JobResult r;
                if (decodeResult(line, r)) {
                    onResult(r);
                    ++done;
                    // Cleared before the next job is handed out, so a worker that exits idle at
                    // the end of the list is not reported as crashed.
                    w.job = -1;
                    handOut(w);
                }
            }
            if (open) continue;
            // The worker is gone: its job, if any, crashed; another worker takes over.
            const int lost = w.job;
            finish(w);
            --running;
            // The crashed job counts as done and is not tried again, so a level that kills its
            // process costs one worker rather than one after another.
            if (lost >= 0) {
                JobResult r;
                r.job = jobs[static_cast<size_t>(lost)];
                r.result.ending = Ending::Crashed;
                onResult(r);
                ++done;
            }
            // The replacement reuses the slot and is polled from the next pass on. If it cannot
            // start, the remaining workers carry on with the list.
            if (next < jobs.size() && spawn(exe, args, w, error)) {
                ++running;
                handOut(w);
            }
        }
    }
    for (Worker& w : workers) finish(w);
    // False also when poll failed or the last worker went with jobs still open; results passed to
    // onResult before that stand.
    return done == jobs.size();
}

}  // namespace levelsweep
