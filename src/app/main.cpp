// The program: everything it does is in app::RunProgram.
#include "app/game.h"

int main(int argc, char** argv) { return app::RunProgram(argc, argv); }
