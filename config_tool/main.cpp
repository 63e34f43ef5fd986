#include "zel_config_app.h"

// Hands the arguments to RunZelConfig and returns its exit code.
int main(int argc, char** argv)
{
    return RunZelConfig(argc, argv);
}
