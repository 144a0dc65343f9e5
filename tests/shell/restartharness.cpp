// Stands in for the program when a test restarts it: writes its arguments,
// one per line, to the file named by ORVANTA_HARNESS_OUT, then exits.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* out = std::getenv("ORVANTA_HARNESS_OUT");
    if (!out)
        return 2;
    const char* partial = std::getenv("ORVANTA_HARNESS_PARTIAL");
    // Written under another name and renamed, so a reader never sees half.
    std::FILE* file = std::fopen(partial, "w");
    if (!file)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    std::fclose(file);
    return std::rename(partial, out) == 0 ? 0 : 4;
}
