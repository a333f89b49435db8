#pragma once
// The wait window lives in app/data, below the shell and the screens.
#include "app/data/frmWait.h"
