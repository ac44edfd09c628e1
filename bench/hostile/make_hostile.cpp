// Writes the hostile documents of the tests into DIRECTORY and prints their names, one a line.
//   make_hostile DIRECTORY
#include <cstdio>
#include <string>

#include "hostile_documents.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile DIRECTORY\n");
        return 2;
    }
    for (const auto& document : fixtures::hostile_documents()) {
        document.write(std::string(argv[1]) + "/" + document.name);
        std::printf("%s\n", document.name.c_str());
    }
    return 0;
}
