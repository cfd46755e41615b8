// The least that reading a class's files can cost: each file named on the
// command line read a byte at a time with getchar, as a C program reads
// its standard input, and the bytes counted. What checking the same files
// is held against.
#include <cstdio>

int main(int argc, char** argv) {
    long long bytes = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::freopen(argv[i], "rb", stdin) == nullptr) {
            std::perror(argv[i]);
            return 1;
        }
        while (std::getchar() != EOF) {
            ++bytes;
        }
    }
    std::printf("%lld bytes\n", bytes);
    return 0;
}
