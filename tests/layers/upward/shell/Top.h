#pragma once
#include "kit/Low.h"
