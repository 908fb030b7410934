#pragma once
// A kit header reaching up into the shell: the check must refuse it.
#include "shell/Top.h"
