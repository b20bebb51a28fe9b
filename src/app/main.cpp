/*
 * Parses the command line and runs one App, unless parsing already gave an exit code.
 */
#include "app/app.hpp"

int main(int argc, char** argv) {
    nv::AppOptions options;
    if (auto code = nv::parseAppOptions(argc, argv, options)) return *code;
    return nv::App(std::move(options)).run();
}
