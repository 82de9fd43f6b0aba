#include "host/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace analytics_log {

bool AppendLine(const std::string& path, const std::string& line, std::string& error) {
    const char* notAFile = "it is not a regular file";
    struct stat st {};
    // A FIFO would block the open until someone reads it; a device is no log.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = notAFile;
        return false;
    }
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped in since the check
        ::close(fd);
        error = notAFile;
        return false;
    }
    std::string text;
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text += '\n';
    text += line;
    text += '\n';
    size_t done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
    }
    // Half a line would join the next append into one broken line.
    if (err && done > 0 && ::ftruncate(fd, st.st_size) != 0 && !err) err = errno;
    ::close(fd);
    if (err) error = std::strerror(err);
    return err == 0;
}

}  // namespace analytics_log
