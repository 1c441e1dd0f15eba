// Preloaded into a test's child process: at each fsync or fdatasync of a file that lies directly in
// TIRVEX_POWERCUT_DIR, a copy of the whole file as it stands is kept in TIRVEX_POWERCUT_KEEP under
// the same name. After the child is killed, those copies are what a disk would hold after a power
// cut that came at the same moment: every write the program made the disk keep, and nothing else.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static pthread_mutex_t keepLock = PTHREAD_MUTEX_INITIALIZER;

static int copyWhole(const char* from, const char* to) {
    const int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        close(in);
        return -1;
    }
    static char buffer[1 << 20];
    int ok = 0;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = -1;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out, buffer + done, (size_t)(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = -1;
                break;
            }
            done += w;
        }
        if (ok != 0) break;
    }
    close(in);
    close(out);
    return ok;
}

// Runs before the real sync returns, so a copy kept is never younger than the program thinks.
static void keepAsSynced(int fd) {
    const char* watched = getenv("TIRVEX_POWERCUT_DIR");
    const char* keep = getenv("TIRVEX_POWERCUT_KEEP");
    if (!watched || !keep) return;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = '\0';
    const size_t length = strlen(watched);
    if (strncmp(path, watched, length) != 0 || path[length] != '/' || strchr(path + length + 1, '/')) return;
    const char* name = path + length + 1;

    char partial[PATH_MAX];
    char target[PATH_MAX];
    snprintf(partial, sizeof partial, "%s/.%s.partial", keep, name);
    snprintf(target, sizeof target, "%s/%s", keep, name);
    pthread_mutex_lock(&keepLock);
    // Renamed only when whole: a kill in the middle of the copy leaves the previous sync's copy.
    if (copyWhole(path, partial) == 0) rename(partial, target);
    pthread_mutex_unlock(&keepLock);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const int rc = real(fd);
    if (rc == 0) keepAsSynced(fd);
    return rc;
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    const int rc = real(fd);
    if (rc == 0) keepAsSynced(fd);
    return rc;
}
