#include "editor/ladderview/viewkeys.h"

#include "editor/core/editor.h"
