#include "Cli.h"

void add_params_commands(std::vector<CliCommand>& /*commands*/)
{
}
