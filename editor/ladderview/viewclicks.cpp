#include "editor/ladderview/viewclicks.h"

#include "editor/core/editor.h"
