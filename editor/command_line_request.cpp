#include "editor/command_line_request.h"

CommandLineRequest g_requestCommandLineInput;
