/* A preloaded library that makes one write of a run fail, as a full or
 * failing disk does. It counts, across every process of the run, each
 * open for writing, each write, fsync and rename of a regular file, each
 * close of a regular file open for writing, and each flush and close of a
 * stream that writes to one (a flush only with data buffered):
 *   KQ_IOFAULT_COUNTER  a file of 8 bytes the run shares: the count so far
 *   KQ_IOFAULT_LOG      appended: one line "<n> <operation> <path>" a count
 *   KQ_IOFAULT_AT       the number of the operation that fails (none: count)
 *   KQ_IOFAULT_ERRNO    how it fails: ENOSPC (the default), EIO, or SHORT
 * A failed open, write, fsync or rename does nothing; a failed close closes
 * the file all the same; a failed flush or close of a stream loses its
 * buffered data. SHORT makes a write take part of its bytes: a write to a
 * file descriptor answers the count it took, as a filling disk does; a
 * stream's write then fails with ENOSPC. On any other operation SHORT is
 * ENOSPC. Without KQ_IOFAULT_COUNTER it only passes the calls on. Built
 * without sanitizers; a sanitizer's interceptors in the program reach these
 * through their next definition.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Keeps a function visible to the dynamic linker even when the library is built with hidden
   symbols. Without it the program's calls would not arrive here. */
#define EXPORT __attribute__((visibility("default")))

typedef int (*open_fn)(const char*, int, ...);
typedef int (*openat_fn)(int, const char*, int, ...);
typedef int (*creat_fn)(const char*, mode_t);
typedef FILE* (*fopen_fn)(const char*, const char*);
typedef FILE* (*freopen_fn)(const char*, const char*, FILE*);
typedef FILE* (*fdopen_fn)(int, const char*);
typedef ssize_t (*write_fn)(int, const void*, size_t);
typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
typedef ssize_t (*writev_fn)(int, const struct iovec*, int);
typedef ssize_t (*pwritev_fn)(int, const struct iovec*, int, off_t);
typedef ssize_t (*sendfile_fn)(int, int, off_t*, size_t);
typedef ssize_t (*copy_range_fn)(int, off_t*, int, off_t*, size_t, unsigned int);
typedef size_t (*fwrite_fn)(const void*, size_t, size_t, FILE*);
typedef int (*fputs_fn)(const char*, FILE*);
typedef int (*fputc_fn)(int, FILE*);
typedef int (*vfprintf_fn)(FILE*, const char*, va_list);
typedef int (*stream_fn)(FILE*);
typedef int (*fd_fn)(int);
typedef int (*rename_fn)(const char*, const char*);
typedef int (*renameat_fn)(int, const char*, int, const char*);
typedef int (*renameat2_fn)(int, const char*, int, const char*, unsigned int);

/* The next definition of each function after this library, looked up by setup. The code here calls
   through this table wherever it must not be counted: a plain write or close would come back to
   the wrappers below. */
static struct {
    open_fn open, open64;
    openat_fn openat, openat64;
    creat_fn creat, creat64;
    fopen_fn fopen, fopen64;
    freopen_fn freopen, freopen64;
    write_fn write;
    pwrite_fn pwrite, pwrite64;
    writev_fn writev;
    pwritev_fn pwritev, pwritev64;
    sendfile_fn sendfile, sendfile64;
    copy_range_fn copy_file_range;
    fwrite_fn fwrite;
    fputs_fn fputs;
    fputc_fn fputc, putc;
    vfprintf_fn vfprintf;
    stream_fn fflush, fclose;
    fd_fn fsync, fdatasync, close;
    rename_fn rename;
    renameat_fn renameat;
    renameat2_fn renameat2;
} real;

static pthread_once_t once = PTHREAD_ONCE_INIT;
/* NULL until setup has mapped it, and for good when no counter is given. The wrappers take NULL as
   the sign to pass calls on. */
static uint64_t* counter;   /* shared by the run's processes */
/* Stays -1 without a log, or when the log cannot be opened; counting and failing go on without it. */
static int log_fd = -1;
static uint64_t fail_at;    /* 0: count only */
static int fail_errno = ENOSPC;
static int fail_short;      /* the failing write takes part of its bytes */

/* RTLD_NEXT starts the search behind this library. An ordinary lookup could find the wrapper
   itself, which would then call itself without end. */
static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

/* Runs once per process, through ready. The table is filled first because the rest of the function
   uses real.open and real.close. The wrappers would call ready again from within pthread_once and
   never return. */
static void setup(void) {
    real.open = (open_fn)next("open");
    real.open64 = (open_fn)next("open64");
    real.openat = (openat_fn)next("openat");
    real.openat64 = (openat_fn)next("openat64");
    real.creat = (creat_fn)next("creat");
    real.creat64 = (creat_fn)next("creat64");
    real.fopen = (fopen_fn)next("fopen");
    real.fopen64 = (fopen_fn)next("fopen64");
    real.freopen = (freopen_fn)next("freopen");
    real.freopen64 = (freopen_fn)next("freopen64");
    real.write = (write_fn)next("write");
    real.pwrite = (pwrite_fn)next("pwrite");
    real.pwrite64 = (pwrite_fn)next("pwrite64");
    real.writev = (writev_fn)next("writev");
    real.pwritev = (pwritev_fn)next("pwritev");
    real.pwritev64 = (pwritev_fn)next("pwritev64");
    real.sendfile = (sendfile_fn)next("sendfile");
    real.sendfile64 = (sendfile_fn)next("sendfile64");
    real.copy_file_range = (copy_range_fn)next("copy_file_range");
    real.fwrite = (fwrite_fn)next("fwrite");
    real.fputs = (fputs_fn)next("fputs");
    real.fputc = (fputc_fn)next("fputc");
    real.putc = (fputc_fn)next("putc");
    real.vfprintf = (vfprintf_fn)next("vfprintf");
    real.fflush = (stream_fn)next("fflush");
    real.fclose = (stream_fn)next("fclose");
    real.fsync = (fd_fn)next("fsync");
    real.fdatasync = (fd_fn)next("fdatasync");
    real.close = (fd_fn)next("close");
    real.rename = (rename_fn)next("rename");
    real.renameat = (renameat_fn)next("renameat");
    real.renameat2 = (renameat2_fn)next("renameat2");

    const char* counter_file = getenv("KQ_IOFAULT_COUNTER");
    if (counter_file == NULL || *counter_file == '\0') return;
    /* Opened without O_CREAT: the run has to make the file beforehand. It needs its 8 bytes too,
       as touching a mapping of an empty file raises SIGBUS. */
    int fd = real.open(counter_file, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        dprintf(2, "iofault: cannot open the counter %s: %s\n", counter_file, strerror(errno));
        abort();
    }
    /* MAP_SHARED lets an increment in one process be seen by all others that map the file. A
       private mapping would give each process its own count. */
    void* shared = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    /* The mapping outlives the descriptor, so none is left open in the program under test. */
    real.close(fd);
    if (shared == MAP_FAILED) {
        dprintf(2, "iofault: cannot map the counter %s: %s\n", counter_file, strerror(errno));
        abort();
    }
    counter = (uint64_t*)shared;
    /* Opened for appending, so the lines of several processes each go to the end of the file and
       do not overwrite one another. */
    const char* log_file = getenv("KQ_IOFAULT_LOG");
    if (log_file != NULL && *log_file != '\0')
        log_fd = real.open(log_file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const char* at = getenv("KQ_IOFAULT_AT");
    /* Text that is no number gives 0, which means count only. The first operation has the number 1
       in a counter that starts at 0, so 0 matches none. */
    if (at != NULL) fail_at = strtoull(at, NULL, 10);
    const char* error = getenv("KQ_IOFAULT_ERRNO");
    /* Any other word, SHORT included, leaves ENOSPC in place. */
    if (error != NULL && strcmp(error, "EIO") == 0) fail_errno = EIO;
    fail_short = error != NULL && strcmp(error, "SHORT") == 0;
}

/* Has to come before any use of real or counter, as the program may call a wrapper before anything
   else here has run. Threads that arrive together wait until setup is done; later calls cost next
   to nothing. */
static void ready(void) { pthread_once(&once, setup); }

/* Device and kernel paths are not counted. The closing slash belongs to the comparison:
   "/dev/null" is ignored, "/device/a" is not. A null path counts as ignored, so it reaches the
   real function, which answers for it. */
static int ignored_path(const char* path) {
    return path == NULL || strncmp(path, "/dev/", 5) == 0 || strncmp(path, "/proc/", 6) == 0 ||
           strncmp(path, "/sys/", 5) == 0;
}

/* False for pipes, terminals, sockets and descriptors that are not open, and for the log, which is
   no part of the program's own output. */
static int regular_fd(int fd) {
    struct stat facts;
    return fd >= 0 && fd != log_fd && fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
}

/* Finds a descriptor's path through its link in /proc. readlink writes no terminator, so one byte
   is held back for it. On failure path becomes the empty string. */
static void fd_path(int fd, char* path, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, size - 1);
    path[n > 0 ? (size_t)n : 0] = '\0';
}

/* Counts one operation on path (or fd's file when path is NULL); true when
 * it is the one that fails, with errno set. */
static int fault(const char* operation, const char* path, int fd) {
    ready();
    if (counter == NULL) return 0;
    /* One atomic step, across threads and processes, so no two operations share a number. With the
       counter at 6, two simultaneous writes get 7 and 8; if KQ_IOFAULT_AT is 7, just one of them
       fails. */
    const uint64_t n = __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
    const int failing = fail_at != 0 && n == fail_at;
    if (log_fd >= 0) {
        char name[2 * PATH_MAX + 8];
        if (path == NULL) {
            fd_path(fd, name, sizeof name);
        } else if (path[0] != '/' && getcwd(name, sizeof name) != NULL) {
            /* A relative path is logged behind the working directory, so lines from processes in
               different folders can be told apart. If getcwd fails, the path is logged as it was
               given. */
            size_t used = strlen(name);
            snprintf(name + used, sizeof name - used, "/%s", path);
        } else {
            snprintf(name, sizeof name, "%s", path);
        }
        char line[2 * PATH_MAX + 128];
        /* The note names the failure that really follows. With SHORT set, operation 7 reads
           "(fails: SHORT)" if it is a write, but "(fails: ENOSPC)" if it is a close. */
        int length = snprintf(line, sizeof line, "%llu %s %s%s\n", (unsigned long long)n, operation, name,
                              !failing                                     ? ""
                              : fail_short && strcmp(operation, "write") == 0 ? " (fails: SHORT)"
                              : fail_errno == EIO                           ? " (fails: EIO)"
                                                                            : " (fails: ENOSPC)");
        if (length > (int)sizeof line) length = (int)sizeof line;
        /* Goes round the write wrapper, which would count the log line as an operation. The line
           is sent in one call so that lines of different processes stay whole. */
        if (length > 0) real.write(log_fd, line, (size_t)length);
    }
    /* Set last, since the logging above may change errno and the caller is to see the chosen
       error. */
    if (failing) errno = fail_errno;
    return failing;
}

/* O_CREAT and O_TRUNC count even without write access, as they change the disk by themselves.
   Plain O_RDONLY has none of these bits. */
static int writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }
/* "w", "a" and any mode with a plus count, such as "r+" or "rb+"; "r" and "rb" do not. Without a
   counter the answer is 0 for all. */
static int writes_mode(const char* mode) {
    ready();
    return counter != NULL && mode != NULL && strpbrk(mode, "wa+") != NULL;
}

/* An open for writing at (dir, path). */
static int open_fault(int dir, const char* path, int flags) {
    ready();
    if (counter == NULL || !writes(flags) || ignored_path(path)) return 0;
    /* A path relative to a folder's descriptor is joined to that folder here. Passed on as it is,
       fault would log it behind the working directory. An absolute path makes the kernel ignore
       dir, so it needs no joining. */
    if (dir != AT_FDCWD && path != NULL && path[0] != '/') {
        char name[2 * PATH_MAX + 8];
        char folder[PATH_MAX];
        fd_path(dir, folder, sizeof folder);
        snprintf(name, sizeof name, "%s/%s", folder, path);
        return fault("open", name, -1);
    }
    return fault("open", path, -1);
}

static mode_t mode_of(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t)va_arg(arguments, int) : 0;
}

EXPORT int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    /* The fault is decided before the real call, so a failed open neither creates nor truncates
       the file. */
    if (open_fault(AT_FDCWD, path, flags)) return -1;
    /* mode is passed on in any case; the real open ignores it when the flags create nothing. */
    return real.open(path, flags, mode);
}

EXPORT int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    if (open_fault(AT_FDCWD, path, flags)) return -1;
    return real.open64(path, flags, mode);
}

EXPORT int openat(int dir, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    if (open_fault(dir, path, flags)) return -1;
    return real.openat(dir, path, flags, mode);
}

EXPORT int openat64(int dir, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    if (open_fault(dir, path, flags)) return -1;
    return real.openat64(dir, path, flags, mode);
}

EXPORT int creat(const char* path, mode_t mode) {
    /* creat has no flags of its own; O_CREAT is enough for open_fault to take it as an open for
       writing. */
    if (open_fault(AT_FDCWD, path, O_CREAT)) return -1;
    ready();
    return real.creat(path, mode);
}

EXPORT int creat64(const char* path, mode_t mode) {
    if (open_fault(AT_FDCWD, path, O_CREAT)) return -1;
    ready();
    return real.creat64(path, mode);
}

EXPORT FILE* fopen(const char* path, const char* mode) {
    /* The order of the tests matters: fault counts as soon as it is called, so it comes last, when
       mode and path have shown that the open belongs in the count. */
    if (writes_mode(mode) && !ignored_path(path) && fault("open", path, -1)) return NULL;
    ready();
    return real.fopen(path, mode);
}

EXPORT FILE* fopen64(const char* path, const char* mode) {
    if (writes_mode(mode) && !ignored_path(path) && fault("open", path, -1)) return NULL;
    ready();
    return real.fopen64(path, mode);
}

EXPORT FILE* freopen(const char* path, const char* mode, FILE* stream) {
    /* A null path asks for another mode on the file already open. That opens no new path and is
       passed on uncounted. */
    if (writes_mode(mode) && path != NULL && !ignored_path(path) && fault("open", path, -1)) return NULL;
    ready();
    return real.freopen(path, mode, stream);
}

EXPORT FILE* freopen64(const char* path, const char* mode, FILE* stream) {
    if (writes_mode(mode) && path != NULL && !ignored_path(path) && fault("open", path, -1)) return NULL;
    ready();
    return real.freopen64(path, mode, stream);
}

/* A write of size bytes to fd: 0 passes it on, -1 fails it (errno set),
 * 1 makes it short (it takes *size, fewer bytes). */
static int write_fault(int fd, size_t* size) {
    ready();
    /* An empty write and one to anything but a regular file take no number; fault is therefore the
       last test here. */
    if (counter == NULL || *size == 0 || !regular_fd(fd) || !fault("write", NULL, fd)) return 0;
    /* A single byte cannot be halved without writing nothing, so it fails outright even with
       SHORT. Otherwise half is taken, rounded down: 4096 becomes 2048, 3 becomes 1. */
    if (!fail_short || *size < 2) return -1;
    *size /= 2;
    return 1;
}

EXPORT ssize_t write(int fd, const void* data, size_t size) {
    /* On a short write the call has already lowered size, so the real write below takes fewer
       bytes and returns that smaller count by itself. The other writes with a plain size work
       alike. */
    if (write_fault(fd, &size) < 0) return -1;
    return real.write(fd, data, size);
}

EXPORT ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    if (write_fault(fd, &size) < 0) return -1;
    return real.pwrite(fd, data, size, at);
}

EXPORT ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
    if (write_fault(fd, &size) < 0) return -1;
    return real.pwrite64(fd, data, size, at);
}

static size_t vector_size(const struct iovec* vector, int count) {
    size_t size = 0;
    for (int i = 0; i < count; ++i) size += vector[i].iov_len;
    return size;
}

/* The first size bytes of vector, in part (at most 64 pieces). */
static int vector_part(const struct iovec* vector, int count, size_t size, struct iovec* part) {
    int used = 0;
    /* Pieces of 10 and 20 bytes cut to 15 give 10 and 5. The limit of 64 is the size of the
       callers' array; a vector with more pieces is cut shorter still, which remains a short write. */
    for (int i = 0; i < count && size > 0 && used < 64; ++i) {
        part[used] = vector[i];
        if (part[used].iov_len > size) part[used].iov_len = size;
        size -= part[used].iov_len;
        ++used;
    }
    return used;
}

/* The caller's vector is const, so a short write goes out through a cut copy. An ordinary one
   passes the caller's vector on untouched, with any number of pieces. */
EXPORT ssize_t writev(int fd, const struct iovec* vector, int count) {
    size_t size = vector_size(vector, count);
    const int how = write_fault(fd, &size);
    if (how < 0) return -1;
    if (how == 0) return real.writev(fd, vector, count);
    struct iovec part[64];
    return real.writev(fd, part, vector_part(vector, count, size, part));
}

EXPORT ssize_t pwritev(int fd, const struct iovec* vector, int count, off_t at) {
    /* The sum of the pieces decides whether the call counts at all and how much a short one may
       take. pwritev64 follows the same steps. */
    size_t size = vector_size(vector, count);
    const int how = write_fault(fd, &size);
    if (how < 0) return -1;
    if (how == 0) return real.pwritev(fd, vector, count, at);
    struct iovec part[64];
    return real.pwritev(fd, part, vector_part(vector, count, size, part), at);
}

EXPORT ssize_t pwritev64(int fd, const struct iovec* vector, int count, off_t at) {
    size_t size = vector_size(vector, count);
    const int how = write_fault(fd, &size);
    if (how < 0) return -1;
    if (how == 0) return real.pwritev64(fd, vector, count, at);
    struct iovec part[64];
    return real.pwritev64(fd, part, vector_part(vector, count, size, part), at);
}

EXPORT ssize_t sendfile(int out, int in, off_t* at, size_t size) {
    /* Only out is written to, so it is out that decides whether the call counts; in is merely
       read. */
    if (write_fault(out, &size) < 0) return -1;
    return real.sendfile(out, in, at, size);
}

EXPORT ssize_t sendfile64(int out, int in, off_t* at, size_t size) {
    if (write_fault(out, &size) < 0) return -1;
    return real.sendfile64(out, in, at, size);
}

EXPORT ssize_t copy_file_range(int in, off_t* in_at, int out, off_t* out_at, size_t size, unsigned int flags) {
    /* The written descriptor is the third argument here, not the first as in sendfile. */
    if (write_fault(out, &size) < 0) return -1;
    return real.copy_file_range(in, in_at, out, out_at, size, flags);
}

/* A stream that writes to a regular file. */
static int file_stream(FILE* stream) {
    /* Calls ready before it looks at counter, so the stream wrappers can use it as their first
       test. A null stream, as in fflush(NULL), answers 0, and so does a stream in memory, whose
       fileno is -1. */
    ready();
    return counter != NULL && stream != NULL && __fwritable(stream) && regular_fd(fileno(stream));
}

/* The stream's error indicator, as a failed write of its own sets it. */
static void stream_failed(FILE* stream) {
    const int error = errno;
    /* The flag makes ferror answer true afterwards, so a program that checks only at the end still
       learns of the failure. */
    stream->_flags |= 0x20; /* _IO_ERR_SEEN */
    errno = error;
}

/* A failing write to a stream; a short one first takes the first size of
 * the bytes at data, then fails as a full disk. */
static void stream_write_failed(FILE* stream, const void* data, size_t size) {
    /* Of 10 bytes 5 go to the stream, through real.fwrite so that they are not counted again.
       errno is set afterwards because that call may have changed it. */
    if (fail_short && size > 1) {
        real.fwrite(data, 1, size / 2, stream);
        errno = ENOSPC;
    }
    stream_failed(stream);
}

EXPORT size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    /* With a size or count of 0 nothing is written, so no number is used. */
    if (size != 0 && count != 0 && file_stream(stream) && fault("write", NULL, fileno(stream))) {
        /* fwrite answers in whole elements. Of 5 elements 2 are written and 2 is returned. A
           single element of 100 bytes gives whole = 0: the other branch writes 50 of its bytes,
           and the answer is 0. */
        const size_t whole = fail_short ? count / 2 : 0;
        if (whole > 0) {
            real.fwrite(data, size, whole, stream);
            errno = ENOSPC;
            stream_failed(stream);
        } else {
            stream_write_failed(stream, data, size * count);
        }
        return whole;
    }
    return real.fwrite(data, size, count, stream);
}

EXPORT int fputs(const char* text, FILE* stream) {
    /* An empty text writes nothing and is not counted. */
    if (*text != '\0' && file_stream(stream) && fault("write", NULL, fileno(stream))) {
        stream_write_failed(stream, text, strlen(text));
        return EOF;
    }
    return real.fputs(text, stream);
}

EXPORT int fputc(int c, FILE* stream) {
    if (file_stream(stream) && fault("write", NULL, fileno(stream))) {
        /* One character cannot be taken in part, so SHORT is a plain full disk here, as in putc. */
        if (fail_short) errno = ENOSPC;
        stream_failed(stream);
        return EOF;
    }
    return real.fputc(c, stream);
}

EXPORT int putc(int c, FILE* stream) {
    if (file_stream(stream) && fault("write", NULL, fileno(stream))) {
        if (fail_short) errno = ENOSPC;
        stream_failed(stream);
        return EOF;
    }
    return real.putc(c, stream);
}

EXPORT int vfprintf(FILE* stream, const char* format, va_list arguments) {
    if (file_stream(stream) && fault("write", NULL, fileno(stream))) {
        char text[4096];
        /* The text is formatted here only to have bytes for the half that a short write takes. It
           is cut at 4095 characters, so 2047 of a longer one reach the stream; a formatting error
           gives none. arguments is used up by this, which does no harm as the real function is not
           called on this path. */
        const int length = vsnprintf(text, sizeof text, format, arguments);
        stream_write_failed(stream, text, length < 0 ? 0 : length < (int)sizeof text ? (size_t)length : sizeof text - 1);
        return -1;
    }
    return real.vfprintf(stream, format, arguments);
}

EXPORT int fprintf(FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    /* Goes to the wrapper above, which does the counting, so the call takes one number and no
       real.fprintf is needed. */
    int result = vfprintf(stream, format, arguments);
    va_end(arguments);
    return result;
}

EXPORT int fflush(FILE* stream) {
    /* The test for pending bytes comes before fault, so a flush with nothing to write takes no
       number and cannot be the one that fails. */
    if (file_stream(stream) && __fpending(stream) > 0 && fault("flush", NULL, fileno(stream))) {
        /* Throws the buffered bytes away; otherwise a later flush or fclose would still write what
           this flush has reported as lost. */
        __fpurge(stream);
        stream_failed(stream);
        return EOF;
    }
    ready();
    return real.fflush(stream);
}

EXPORT int fclose(FILE* stream) {
    if (file_stream(stream) && fault("close", NULL, fileno(stream))) {
        const int error = errno;
        /* The buffer is emptied first, as the real fclose would write it out. The stream is
           released all the same, so the caller must not use it again, and errno is put back
           because both calls may change it. */
        __fpurge(stream);
        real.fclose(stream);
        errno = error;
        return EOF;
    }
    ready();
    return real.fclose(stream);
}

EXPORT int fsync(int fd) {
    ready();
    /* Nothing is synced when this fails: the real fsync is not reached. */
    if (counter != NULL && regular_fd(fd) && fault("fsync", NULL, fd)) return -1;
    return real.fsync(fd);
}

EXPORT int fdatasync(int fd) {
    ready();
    /* Logged as "fsync" too, so the log does not tell the two apart. */
    if (counter != NULL && regular_fd(fd) && fault("fsync", NULL, fd)) return -1;
    return real.fdatasync(fd);
}

/* A regular file open for writing. */
static int written_fd(int fd) {
    if (!regular_fd(fd)) return 0;
    const int flags = fcntl(fd, F_GETFL);
    /* The access mode is a small number and not a set of bits, with O_RDONLY as 0, so it is masked
       out and compared. A descriptor opened for reading and writing counts as written. */
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

EXPORT int close(int fd) {
    ready();
    /* fault runs while the descriptor is still open, because the log finds the file's path through
       it. */
    if (counter != NULL && written_fd(fd) && fault("close", NULL, fd)) {
        const int error = errno;
        /* The descriptor is gone although -1 is returned. A caller that closes it again may hit a
           file opened since under the same number. */
        real.close(fd);
        errno = error;
        return -1;
    }
    return real.close(fd);
}

EXPORT int rename(const char* from, const char* to) {
    /* The target decides whether the rename counts and is the name in the log. When it fails, the
       file stays under its old name and an existing target is left as it was. */
    if (!ignored_path(to) && fault("rename", to, -1)) return -1;
    /* Needed here: for an ignored target fault is not called, and the table may still be empty. */
    ready();
    return real.rename(from, to);
}

EXPORT int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    if (!ignored_path(to) && fault("rename", to, -1)) return -1;
    ready();
    return real.renameat(from_dir, from, to_dir, to);
}

EXPORT int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    /* flags play no part in the count; they matter only to the real call below. */
    if (!ignored_path(to) && fault("rename", to, -1)) return -1;
    ready();
    return real.renameat2(from_dir, from, to_dir, to, flags);
}
