/*
 * Program entry point; RunLoader does all the work and supplies the exit code.
 */
#include "loader/loader_app.h"

int main(int argc, char** argv)
{
    return RunLoader(argc, argv);
}
