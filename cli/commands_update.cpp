/*
 * Leaves the command table as it is: no command is added here.
 */
#include "Cli.h"

void add_update_commands(std::vector<CliCommand>& /*commands*/)
{
}
