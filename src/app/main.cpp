/*
 * Parses the command line, answers errors on stderr and a request for help on stdout, and
 * otherwise returns the exit code of the windowed or headless run.
 */
#include <iostream>

#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/HeadlessApp.h"

int main(int argc, char** argv) {
    CommandLine options = CommandLine::Parse(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "citybite: " << options.error << "\n\n" << CommandLine::Usage();
        return kExitBadInput;
    }
    if (options.help) {
        std::cout << CommandLine::Usage();
        return kExitOk;
    }
    return options.window ? DesktopApp::Run(options) : HeadlessApp::Run(options);
}
