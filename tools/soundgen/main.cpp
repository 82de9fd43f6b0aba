// soundgen OUTDIR [--wav]
// Renders every game sound and encodes it to MP3 with the lame encoder at the
// path the game loads it from (OUTDIR/audio/...). --wav keeps the WAV files.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Wav.h"

namespace {

// Effects are short and mono; music is stereo and a little richer.
std::vector<std::string> lameArgs(const soundgen::SoundSpec& sound, const std::string& wav,
                                  const std::string& mp3) {
    std::vector<std::string> args = {"lame", "--quiet", "--noreplaygain", "-q", "2"};
    if (sound.music) {
        // Joint stereo at 112 kbit/s, against mono at 96 for the effects.
        args.insert(args.end(), {"-m", "j", "-b", "112"});
    } else {
        args.insert(args.end(), {"-m", "m", "-b", "96"});
    }
    // The order matters: lame takes the first plain argument as input and the second as output.
    args.push_back(wav);
    args.push_back(mp3);
    return args;
}

// Runs a program without a shell, so file names need no quoting. Returns its exit code.
int run(const std::vector<std::string>& args) {
    // These pointers borrow the strings in args, so args must stay unchanged until execvp has run.
    // The array has to end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and 127 is the shell's code for a command not found, which main words
        // differently from other failures.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit code, so it counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Creates every prefix of the path in turn: "a/b/c" makes "a", "a/b" and "a/b/c". Starting at 1
// keeps the leading slash of an absolute path from giving an empty name. EEXIST passes, since
// sounds share folders and the tool may be run again.
bool makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    bool keepWav = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0) {
            keepWav = true;
        } else if (argv[i][0] != '-' && out.empty()) {
            out = argv[i];
        } else {
            // A second folder or an unknown option empties out, which leads to the usage text and
            // exit code 2.
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: soundgen OUTDIR [--wav]\n");
        return 2;
    }
    int failures = 0;
    // A sound that fails is counted and skipped so the others are still made; a folder that cannot
    // be created ends the run.
    for (const soundgen::SoundSpec& sound : soundgen::allSounds()) {
        const std::string mp3 = out + "/" + sound.path;
        // Cuts the last four characters, so sound.path must end in a dot and three letters:
        // "audio/x.mp3" becomes "audio/x.wav".
        const std::string wav = mp3.substr(0, mp3.size() - 4) + ".wav";
        const std::string dir = mp3.substr(0, mp3.rfind('/'));
        if (!makeDirs(dir)) {
            std::fprintf(stderr, "soundgen: cannot create the folder %s\n", dir.c_str());
            return 1;
        }
        // Declared outside the try block so that the rendered track is still in scope for writing
        // and for the length printed below.
        soundgen::Track track(0, false);
        try {
            track = soundgen::renderSound(sound);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "soundgen: %s: %s\n", sound.path.c_str(), e.what());
            ++failures;
            continue;
        }
        if (!soundgen::writeWav(wav, track, sound.music)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", wav.c_str());
            ++failures;
            continue;
        }
        const int code = run(lameArgs(sound, wav, mp3));
        if (code != 0) {
            std::fprintf(stderr, "soundgen: lame %s for %s (is the Debian package lame installed?)\n",
                         code == 127 ? "was not found" : "failed", mp3.c_str());
            ++failures;
            continue;
        }
        // Comes after the exit code check, so the WAV is removed only once lame has succeeded.
        if (!keepWav) std::remove(wav.c_str());
        struct stat st {};
        stat(mp3.c_str(), &st);
        std::printf("%-22s %6.2f s  %s  %7lld bytes\n", sound.path.c_str(),
                    double(track.frames()) / soundgen::kRate, sound.music ? "stereo loop" : "mono       ",
                    static_cast<long long>(st.st_size));
    }
    return failures == 0 ? 0 : 1;
}
