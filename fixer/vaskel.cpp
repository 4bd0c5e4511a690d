#include "fixer/vaskel.h"
