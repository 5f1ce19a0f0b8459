#include <iostream>
#include <string>
#include <vector>

#include "hosts/web/WebHost.h"

// The page's arguments come from its address (see shell.html).
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    dash::WebOptions options = dash::readWebOptions(arguments, error);
    if (!error.empty()) std::cerr << "dashfield: " << error << '\n';
    return dash::startWeb(std::move(options)) ? 0 : 1;
}
