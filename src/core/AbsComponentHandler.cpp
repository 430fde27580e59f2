#include "core/AbsComponentHandler.hpp"
