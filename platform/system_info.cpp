/*
 * Defines the one shared SystemInfo, which starts with its default colours.
 */
#include "platform/system_info.h"

SystemInfo g_systemInfo;
