// snake-service: the game service and its operator commands (see --help).
#include "service/app/Commands.h"

int main(int argc, char** argv) {
    return svc::runCommand(argc, argv);
}
