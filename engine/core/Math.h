#pragma once

// One include for the math types every module uses.
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix.h"
#include "engine/core/Quat.h"
#include "engine/core/Vector.h"
