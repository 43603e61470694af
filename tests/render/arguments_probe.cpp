// Prints each argument that znv-render's command line reading gives, as
// UTF-8 bytes in hex, one a line. Built without znv-render's UTF-8
// manifest, so that it runs in the locale's ANSI code page, where main()'s
// own arguments lose what that code page lacks.
#include <stdio.h>

#include "arguments.h"

int main(int argc, char **argv)
{
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
    for (size_t i = 1; i < args.size(); ++i) {
        for (unsigned char c : args[i])
            printf("%02x", c);
        printf("\n");
    }
    return 0;
}
