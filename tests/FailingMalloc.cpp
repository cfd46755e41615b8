// Preloaded into a program under test (LD_PRELOAD), it makes malloc fail as
// when memory is exhausted: every call returns null with ENOMEM. Failing
// malloc reaches a program whose own `new` cannot be replaced from outside,
// as in one linked with a static C++ library. Two ways:
//   FAIL_MALLOC_FROM=N   from call N on, in the program itself;
//   FAIL_MALLOC_EACH=F   at every call, the program forks; the child fails
//                        that call and every later one, and the parent waits
//                        for it, appends "<call> <wait status>" to file F and
//                        goes on unharmed. One run so reaches every call.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

bool configured = false;
long failFrom = 0;
int report = -1;
long callsSoFar = 0;
bool failing = false;
// fork may call malloc itself.
bool forking = false;

void configure() {
    configured = true;
    if (const char* from = std::getenv("FAIL_MALLOC_FROM")) {
        failFrom = std::strtol(from, nullptr, 10);
    }
    if (const char* each = std::getenv("FAIL_MALLOC_EACH")) {
        report = open(each, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }
}

// Runs the rest of the program in a child whose allocations all fail, and
// notes how the child ended.
void failInAChild() {
    forking = true;
    const pid_t child = fork();
    forking = false;
    if (child == 0) {
        failing = true;
        return;
    }
    int status = -1;
    if (child > 0) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%ld %d\n", callsSoFar, status);
    if (write(report, line, static_cast<std::size_t>(length)) != length) {
        std::abort();
    }
}

}  // namespace

// The settings are read on first use, without a static guard: malloc runs
// before anything else.
extern "C" void* malloc(std::size_t size) {
    if (!configured) {
        configure();
    }
    if (!failing && !forking) {
        ++callsSoFar;
        if (report >= 0) {
            failInAChild();
        } else if (failFrom > 0 && callsSoFar >= failFrom) {
            failing = true;
        }
    }
    if (failing) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
