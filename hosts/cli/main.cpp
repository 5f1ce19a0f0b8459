#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/cli/Commands.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> words(argv + 1, argv + argc);
        return dash::runCommandLine(words, std::cout, std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << "dashfield: " << failure.what() << '\n';
        return 1;
    }
}
