// dm-testserver: runs the scripted master and game servers on loopback until SIGTERM or SIGINT.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/testserver/server.h"

namespace {

// Reads the command line, sets up one server and polls it until a signal raises this flag. The
// world, the scenario and the stock behaviours are loaded in that order before the server listens,
// and a testserver::Error from any of these steps ends the program with status 1. A malformed
// command line ends it with status 2 before a server is made.
volatile sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
    // A handler may do very little, so it only sets the flag; the loop in main does the stopping.
    g_stop = 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: dm-testserver [--listen 127.0.0.1:15125] [--scenario FILE] [--world NAME]\n"
                 "                     [--use BEHAVIOUR]... [--verbose]\n"
                 "Serves the master server on the address (loopback only; port 0 picks a free one) and\n"
                 "each online game server on a port of its own, until SIGTERM or SIGINT. --use starts a\n"
                 "stock behaviour after the scenario, as its line `use stock BEHAVIOUR` would: --use world\n"
                 "takes the selected hero into the demo world. --verbose also writes what the behaviours\n"
                 "pass over, such as the spawn lines the world leaves to others.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:15125", scenario_path, world;
    std::vector<std::string> uses;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // The one option without a value, so it is handled before the check that another argument
        // follows.
        if (option == "--verbose") {
            verbose = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        if (option == "--listen")
            listen = argv[++i];
        else if (option == "--scenario")
            scenario_path = argv[++i];
        else if (option == "--world")
            world = argv[++i];
        else if (option == "--use")
            uses.push_back(argv[++i]);
        else
            return Usage();
    }
    size_t colon = listen.rfind(':');
    char* end = nullptr;
    unsigned long port = colon == std::string::npos ? 0 : std::strtoul(listen.c_str() + colon + 1, &end, 10);
    if (colon == std::string::npos || colon + 1 == listen.size() || *end != '\0' || port > 65535)
        return Usage();

    // Taken before anything is printed: a stop asked for as soon as the server says it listens is kept.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    // Line buffering sends each transcript line out at its newline, even when stdout is a pipe or
    // a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    testserver::Server server(testserver::ServerOptions{.strict = false, .verbose = verbose});
    server.SetTranscriptSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    try {
        if (!world.empty()) {
            if (server.HasWorld(world))
                server.LoadText("world " + world);
            else
                std::printf("dm-testserver: world %s is not built in; serving the declared world\n",
                            world.c_str());
        }
        if (!scenario_path.empty()) {
            std::ifstream file(scenario_path);
            if (!file) {
                std::fprintf(stderr, "dm-testserver: %s: cannot be read\n", scenario_path.c_str());
                return 1;
            }
            std::stringstream text;
            text << file.rdbuf();
            server.LoadText(text.str());
        }
        // Comes after the scenario because stock behaviours such as ignore and party read the
        // spawn lines once, when they are constructed.
        for (const std::string& use : uses)
            server.LoadText("use stock " + use);
        server.Listen(listen.substr(0, colon), static_cast<uint16_t>(port));
    } catch (const testserver::Error& error) {
        std::fprintf(stderr, "dm-testserver: %s\n", error.what());
        return 1;
    }

    // The flag is read between polls, so a signal that arrives during one takes effect when Poll
    // returns.
    while (!g_stop)
        server.Poll(10);
    std::printf("dm-testserver: stopped with %zu findings\n", server.Findings().size());
    return 0;
}
