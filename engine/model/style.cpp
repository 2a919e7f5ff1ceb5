#include "engine/model/style.h"
