// The snake program: one AppShell, run with the command line (see README for the options).

#include "engine/base/Log.h"
#include "game/app/AppShell.h"

int main(int argc, char** argv) {
    AppShell app;
    return app.run(argc, argv);
}
