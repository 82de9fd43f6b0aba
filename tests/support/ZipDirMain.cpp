// Zips a folder for the tests that read assets from an archive:
// bf_zipdir DIR ZIP [PREFIX]   (PREFIX "assets/" lays it out as an APK does)
#include <cstdio>

#include "tests/support/ZipWriter.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: bf_zipdir DIR ZIP [PREFIX]\n");
        return 2;
    }
    if (!test::ZipFolder(argv[1], argv[2], argc == 4 ? argv[3] : "")) {
        std::fprintf(stderr, "bf_zipdir: could not zip %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
