/*
 * Entry point: passes the arguments to RunUpdateClient and exits with what it returns.
 */
#include "NeroltMainCode.h"

int main(int argc, char *argv[])
{
    return RunUpdateClient(argc, argv);
}
