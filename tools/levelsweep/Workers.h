#pragma once
// Runs a sweep's jobs in worker processes: each worker is the tool itself
// started with --worker; it reads one job per line on its input and answers
// one result per line on its output. A round owns the game's singletons, so
// one process plays one round at a time.
#include <functional>
#include <string>
#include <vector>

#include "tools/levelsweep/VariantRun.h"

namespace levelsweep {

/// One run of the sweep.
struct Job {
    int level = 1;
    std::string mode = "normal";
    int variant = 0;
};

struct JobResult {
    Job job;
    RunResult result;
};

/// "levelN-MODE-vV": how the screenshot and the recording of a run are named.
std::string runName(const Job& job);

/// "level mode variant".
std::string encodeJob(const Job& job);
bool decodeJob(const std::string& line, Job& job);
/// The job, then the ending and the figures of the result, space-separated.
std::string encodeResult(const JobResult& r);
bool decodeResult(const std::string& line, JobResult& r);

/// The worker's loop: plays each job read from inFd with the settings of base, answers on outFd,
/// and returns 0 at the end of its input. base.screenshot and base.record name folders: each run
/// gets its own file there.
int serveJobs(const RunSetup& base, int inFd, int outFd);

/// Starts up to `processes` workers as `exe args… --worker` and hands them the jobs one at a time.
/// onResult runs in this process for each result as it arrives (in any order). A job whose worker
/// dies is reported as crashed and a fresh worker takes the next job. False with error set when no
/// worker could be started.
bool runInWorkers(const std::string& exe, const std::vector<std::string>& args, int processes,
                  const std::vector<Job>& jobs, const std::function<void(const JobResult&)>& onResult,
                  std::string& error);

}  // namespace levelsweep
