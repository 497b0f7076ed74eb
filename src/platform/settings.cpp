/*
 * Defines the one settings record, all zero until start-up fills it.
 */
#include "platform/settings.h"

CInit einit;
