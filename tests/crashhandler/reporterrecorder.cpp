// Stands in for the crash-reporter program: writes the arguments it was
// started with, its own path first, one a line, to the file named by
// ORVANTA_TEST_REPORTER_RECORD. The file appears whole (written beside and
// renamed), so a test that sees it can read it.

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* record = std::getenv("ORVANTA_TEST_REPORTER_RECORD");
    if (!record || !*record)
        return 2;
    const std::string part = std::string(record) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file)
        return 3;
    for (int i = 0; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    if (std::fclose(file) != 0)
        return 4;
    return std::rename(part.c_str(), record) == 0 ? 0 : 5;
}
