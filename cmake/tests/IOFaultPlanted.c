/* A small program for the I/O fault run's own test: it writes one document,
 * report.txt, into the folder it is given (made here), through a temporary
 * moved into place. Careful, it writes every byte, syncs and closes the
 * file, and on any failure says why ("error: ..."), takes away what it made
 * and exits 1. Built with -DIGNORES_WRITE_FAILURES it passes over failed
 * and short writes and exits 0: the fault the run has to find.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* const kParts[] = {"The first part of the report.\n", "The second part of the report.\n",
                                     "The third and last part of the report.\n"};

static char folder[4096], temporary[4200], document[4200];

static int failed(const char* what, const char* path) {
    fprintf(stderr, "error: cannot %s %s: %s\n", what, path, strerror(errno));
    unlink(temporary);
    rmdir(folder);
    return 1;
}

static int write_all(int fd, const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t wrote = write(fd, text, left);
#ifdef IGNORES_WRITE_FAILURES
        (void)wrote;
        return 0;
#else
        if (wrote < 0) return -1;
        text += wrote;
        left -= (size_t)wrote;
#endif
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "error: usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    snprintf(folder, sizeof folder, "%s", argv[1]);
    snprintf(temporary, sizeof temporary, "%s/.report.txt.part", folder);
    snprintf(document, sizeof document, "%s/report.txt", folder);
    if (mkdir(folder, 0755) != 0) {
        fprintf(stderr, "error: cannot make %s: %s\n", folder, strerror(errno));
        return 1;
    }
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("open", temporary);
    for (size_t i = 0; i < sizeof kParts / sizeof kParts[0]; ++i) {
        if (write_all(fd, kParts[i]) != 0) {
            const int error = errno;
            close(fd);
            errno = error;
            return failed("write", temporary);
        }
    }
    if (fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return failed("sync", temporary);
    }
    if (close(fd) != 0) return failed("close", temporary);
    if (rename(temporary, document) != 0) return failed("move into place", document);
    return 0;
}
